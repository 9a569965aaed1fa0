// The member content scale probe.
#include "Probes/Members/MemberScaleProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Images.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <cmath>
#include <memory>

namespace vorlane::probes {

namespace MemberScaleChecks {

namespace {

// The icon the probe view draws, from the kit's own artwork.
constexpr std::string_view iconName = "macwindow";
// Serves both as the view's image slot and the size the symbol is made at, and as the width
// natural content must exceed. Changing it moves all three together.
constexpr double imageSlot = 44;

bool near(double value, double expected) {
    return std::abs(value - expected) <= tolerance;
}

std::string sizeText(const platform::Size& size) {
    return "(" + platform::formatDouble(size.width) + ", " + platform::formatDouble(size.height) +
           ")";
}

} // namespace

// The width test is strict: content exactly 44 wide counts as unresolved. A missing icon arrives
// here as 0 and is refused too.
bool naturalResolved(const platform::Size& natural, double naturalIcon) {
    return natural.width > imageSlot && natural.height > 0 && naturalIcon > 0;
}

// For a natural size of 120 by 44 the bounds must stay 120 by 44 while the frame becomes 96 by
// 35.2, each within half a point.
ScaleVerdict judgeScale(const ScaleReading& reading) {
    ScaleVerdict verdict;
    verdict.boundsNatural = near(reading.bounds.width, reading.natural.width) &&
                            near(reading.bounds.height, reading.natural.height);
    verdict.frameScaled = near(reading.frame.width, reading.natural.width * shrink) &&
                          near(reading.frame.height, reading.natural.height * shrink);
    // An unchanged icon is not enough: the frame must also be smaller than the content it shows.
    // With a frame 35.2 high the icon must be taller than 35.2, so artwork of 30 points fails even
    // if it never changed.
    verdict.contentNatural = near(reading.iconSide, reading.naturalIcon) &&
                             reading.frame.height < reading.iconSide &&
                             reading.frame.width < reading.contentAfter.width;
    return verdict;
}

std::string scaleDetail(const ScaleReading& reading, const ScaleVerdict& verdict) {
    return "natural=" + sizeText(reading.natural) +
           " naturalIcon=" + platform::formatDouble(reading.naturalIcon) +
           " bounds=" + sizeText(reading.bounds) + " frame=" + sizeText(reading.frame) +
           " contentAfter=" + sizeText(reading.contentAfter) +
           " iconSide=" + platform::formatDouble(reading.iconSide) +
           " boundsNatural=" + truthText(verdict.boundsNatural) +
           " frameScaled=" + truthText(verdict.frameScaled) +
           " contentNatural=" + truthText(verdict.contentNatural) +
           " hitInside=" + truthText(reading.hitInside);
}

std::string unresolvedDetail(const platform::Size& natural, double naturalIcon) {
    return "natural content did not resolve: " + sizeText(natural) +
           " icon=" + platform::formatDouble(naturalIcon);
}

namespace {

// A row of icon, 4-point gap and label, so the natural width depends on both leaves having been
// measured.
FlexBox memberBox() {
    FlexBox box;
    box.direction = Axis::row;
    box.gap = 4;
    box.align = CrossAlign::center;
    box.justify = MainAlign::start;
    box.children.push_back(FlexChild{
        0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol(std::string(iconName))))});
    box.children.push_back(FlexChild{0, FlexContent::leaf(Leaf::label("Probe Member"))});
    return box;
}

driving::FixtureItemView makeProbeView() {
    driving::FixtureItem described;
    described.identity = ItemIdentity{"probe.member.scale"};
    described.section = std::string(builtin::primarySection);
    described.fillCornerRadius = 6;
    described.imageSlot = imageSlot;
    described.measurer = inspection::leafMeasurer(mainScreenBackingScale());
    // The requested reference is ignored and the same symbol is returned at slot size, so the icon
    // does not depend on how the box names it.
    described.resolveImage = [](const ImageRef&) {
        return platform::Symbols::image(std::string(iconName), imageSlot, 1.0);
    };
    return driving::FixtureItemView(std::move(described));
}

// Zero means no icon leaf was found. It fails naturalResolved on the first reading and the
// comparison with the natural icon on the second.
double iconHeight(const driving::FixtureItemView& view) {
    const auto icon = inspection::iconLeafFrame(view.view());
    return icon ? icon->height() : 0;
}

} // namespace

} // namespace MemberScaleChecks

void runMemberScaleProbe(const ProbeRun& run) {
    using namespace MemberScaleChecks;
    platform::assertMainThread("MemberScaleProbe.run");
    ProbeReport report(run.output);
    auto made = makeProbeView();
    const auto view = made.asView();
    // The 300-point width is just room to lay out in. The natural size is taken below from the
    // union of the leaves, not from this frame.
    view->setFrame({{0, 0}, {300, 44}});
    BoxDecoration decoration;
    decoration.opacity = 1;
    made.applyBox(ResolvedBox{memberBox(), decoration, std::nullopt, std::nullopt});
    view->layoutSubtreeIfNeeded();

    ScaleReading reading;
    reading.natural = inspection::leafUnionFrame(made.view()).size;
    reading.naturalIcon = iconHeight(made);
    // Stops here because a natural size of zero would let the bounds and frame checks succeed by
    // comparing 0 with 0.
    if (!naturalResolved(reading.natural, reading.naturalIcon)) {
        report.endWith("FAIL " + std::string(tag) + " " +
                           unresolvedDetail(reading.natural, reading.naturalIcon),
                       1);
        return;
    }
    const platform::Size scaled{reading.natural.width * shrink, reading.natural.height * shrink};
    view->setFrame({{0, 0}, scaled});
    const auto frame = view->frame();
    // Dividing the frame as read back by the shrink factor restores the natural size, 96 / 0.8 =
    // 120, and so sets the scale between frame and bounds.
    view->setBounds({view->bounds().origin, {frame.width() / shrink, frame.height() / shrink}});
    // This second pass is what could reflow the content to the smaller frame. Reading before it
    // would only repeat the first layout.
    view->layoutSubtreeIfNeeded();
    reading.bounds = view->bounds().size;
    reading.frame = view->frame().size;
    reading.contentAfter = inspection::leafUnionFrame(made.view()).size;
    reading.iconSide = iconHeight(made);

    // The host starts at zero and the view is moved to (20, 20), so the click has to pass through
    // a real offset. The sizes were read before the move, which changes the origin alone.
    const auto host = std::make_shared<platform::View>(platform::Rect{{0, 0}, {200, 100}});
    view->setFrame({{20, 20}, view->frame().size});
    host->addSubview(view);
    const auto placed = view->frame();
    const platform::View* hit = host->hitTest({placed.midX(), placed.midY()});
    // The hit may be a view nested in the item view, so its ancestors are searched as well. A null
    // hit skips the loop and leaves hitInside false.
    for (const platform::View* at = hit; at; at = at->superview()) {
        if (at == view.get()) {
            reading.hitInside = true;
            break;
        }
    }
    const auto verdict = judgeScale(reading);
    const bool passed = verdict.passed(reading.hitInside);
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(tag) + " " +
                       scaleDetail(reading, verdict),
                   passed ? 0 : 1);
}

} // namespace vorlane::probes
