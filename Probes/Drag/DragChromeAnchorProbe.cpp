// The drag chrome anchor probe.
#include "Probes/Drag/DragChromeAnchorProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Look/BadgeLookDeclaration.h"
#include "Engine/Look/CodableBadge.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Screens.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Probes/Seam/LentViewReadings.h"

#include <algorithm>
#include <cmath>

namespace vorlane::probes {

namespace {

using End = BadgeCorner::AxisEnd;

// The item is larger than its icon slot so that the icon's frame and the view's bounds differ;
// with equal sizes, a badge hung on the bounds would look the same as one hung on the icon.
constexpr double itemSide = 72.0;
constexpr double iconSlot = 44.0;
// Used both to declare the badge and to compute its prescribed origin, so the two cannot name
// different corners.
const BadgeCorner badgeCorner{End::end, End::end};

std::string anchorRectText(const platform::Rect& rect) {
    return "(" + platform::formatDouble(rect.origin.x) + ", " +
           platform::formatDouble(rect.origin.y) + ", " + platform::formatDouble(rect.size.width) +
           ", " + platform::formatDouble(rect.size.height) + ")";
}

// Captures the scale by value, so the function can outlive this call. A reference that is not a
// system symbol resolves to no image.
std::function<std::optional<platform::Image>(const ImageRef&)> systemSymbols(double scale) {
    return [scale](const ImageRef& ref) -> std::optional<platform::Image> {
        const auto* symbol = ref.as<ImageRef::SystemSymbol>();
        if (!symbol) {
            return std::nullopt;
        }
        return platform::Symbols::image(symbol->name, iconSlot, scale);
    };
}

// Without a main screen the scale falls back to 1, so the item view can still be built.
double mainScreenScale() {
    const platform::QtScreens screens;
    const auto main = screens.main();
    return main ? main->backingScale : 1.0;
}

} // namespace

driving::FixtureItemView makeChromeAnchorItemView(
    double scale, std::function<std::optional<platform::Image>(const ImageRef&)> resolveImage) {
    platform::assertMainThread("makeChromeAnchorItemView");
    driving::FixtureItem p;
    p.identity = ItemIdentity{"probe.chrome.anchor"};
    p.section = std::string(builtin::primarySection);
    p.fillCornerRadius = 6;
    p.measurer = inspection::leafMeasurer(scale);
    p.imageSlot = iconSlot;
    p.badgeSize = BadgeDraw::BadgeSize::medium;
    p.badgeArrangement = BadgeArrangement::corner;
    p.resolveImage = resolveImage ? std::move(resolveImage) : systemSymbols(scale);
    driving::FixtureItemView made(std::move(p));
    const auto view = made.asView();
    // The size is set before the box is applied and laid out, so the layout works with the
    // 72-point square.
    view->setFrame({{0, 0}, {itemSide, itemSide}});

    FlexBox box;
    box.children.push_back(
        FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol("macwindow")))});
    BoxDecoration decoration;
    decoration.opacity = 1;
    decoration.badges = {CodableBadge(badgeCorner, false, "probe.chrome.anchor",
                                      CodableBadge::Value::text("3"),
                                      BadgeLookDeclaration(BadgeLook::value))};
    made.applyBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
    // Lays out at once, because readChromeAnchor reads the placed frames straight after this
    // function returns.
    view->layoutSubtreeIfNeeded();
    return made;
}

std::optional<ChromeAnchorReading> readChromeAnchor(const BoxItemView& view) {
    const auto badges = inspection::placedBadgeViewFrames(view);
    if (badges.empty()) {
        return std::nullopt;
    }
    const auto badge = badges.front();
    // The icon's own frame is preferred; the union of the leaves stands in when no icon leaf has a
    // frame.
    const platform::Rect anchor =
        inspection::iconLeafFrame(view).value_or(inspection::leafUnionFrame(view));
    // The badge's actual size goes into the calculation, so the delta measures where the badge
    // sits and does not judge its size.
    const platform::Point expected = BarGeometry::badgeOrigin(
        anchor, badge.size, badgeCorner, BarGeometry::badgeCornerOverhangFraction,
        BarGeometry::badgeAnchorCornerRadiusFraction);
    // Taking the larger axis means both must be within the tolerance: offsets of 0.2 and 0.7 give
    // 0.7, which fails against 0.5.
    const double delta =
        std::max(std::abs(badge.origin.x - expected.x), std::abs(badge.origin.y - expected.y));
    return ChromeAnchorReading{delta, anchor, inspection::factsOf(view).bounds};
}

bool chromeAnchorHolds(const ChromeAnchorReading& reading) {
    // A delta that is not a number must fail too, so the test is written as the passing case.
    const bool placed = reading.anchorDelta <= chromeAnchorTolerance;
    const bool hasArea = reading.anchor.size.width > 0 && reading.anchor.size.height > 0;
    // An empty anchor, or one equal to the bounds, would let a small delta pass without showing
    // that the badge follows the icon.
    return placed && hasArea && reading.anchor != reading.bounds;
}

std::string chromeAnchorDetail(const ChromeAnchorReading& reading) {
    return "anchorDelta=" + platform::formatDouble(reading.anchorDelta) +
           " anchor=" + anchorRectText(reading.anchor) +
           " bounds=" + anchorRectText(reading.bounds);
}

// Runs straight through on the main thread with no pauses. The item view stays in a local until
// the reading is done, and no controller is started, so the final report gets an empty cleanup.
void runDragChromeAnchorProbe(const ProbeRun& run) {
    platform::assertMainThread("DragChromeAnchorProbe.run");
    ProbeReport report(run.output);
    const std::string tag(chromeAnchorTag);
    const auto view = makeChromeAnchorItemView(mainScreenScale());
    const auto reading = readChromeAnchor(view.view());
    if (!reading) {
        report.failEarly(tag, "no badge subview rendered");
        return;
    }
    const bool passed = chromeAnchorHolds(*reading);
    const std::string detail = chromeAnchorDetail(*reading);
    report.criterion(tag, passed, detail);
    report.finishAfterCleanup(tag, passed, detail, {});
}

} // namespace vorlane::probes
