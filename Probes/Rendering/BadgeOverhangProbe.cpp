// The badge overhang probe.
#include "Probes/Rendering/BadgeOverhangProbe.h"

#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Look/BadgeLookDeclaration.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Text.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Rendering/BadgeProbeItems.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Decorations/NotificationBadgeDecoration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using End = BadgeCorner::AxisEnd;

constexpr BadgeCorner endEnd{End::end, End::end};
constexpr BadgeCorner startEnd{End::start, End::end};
constexpr platform::SRGBColor black{0, 0, 0, 1};
constexpr platform::SRGBColor systemRed{1, 0.231, 0.188, 1};
constexpr platform::SRGBColor systemBlue{0, 0.478, 1, 1};

std::string wholeText(double value) {
    return std::to_string(static_cast<long long>(value));
}

// The shortest decimal that reads back as the value.
std::string shortText(double value) {
    return platform::formatDouble(value);
}

// Puts `view` behind every subview `parent` has now.
void addBehindEverything(platform::View& parent, const std::shared_ptr<platform::View>& view) {
    const auto others = parent.subviews();
    parent.addSubview(view);
    for (const auto& other : others) {
        parent.addSubview(other);
    }
}

// A black 1-point frame over the item's leaves, behind everything the item draws.
void outlineItemContent(const driving::FixtureItemView& item) {
    auto outline = std::make_shared<platform::View>(inspection::leafUnionFrame(item.view()));
    outline->layer()->setBorderColor(black);
    outline->layer()->setBorderWidth(1);
    addBehindEverything(*item.asView(), outline);
}

void makeSmallBlackLabel(platform::View& canvas, const std::string& text, double x, double y) {
    auto label = std::make_shared<platform::Label>();
    label->setFont(platform::Fonts::systemFont(10));
    label->setTextColor(black);
    label->setText(text);
    label->setFrame({{x, y}, label->fittingSize()});
    canvas.addSubview(label);
}

std::shared_ptr<driving::FixtureItemView>
placeItem(platform::View& parent, const std::string& identity, const BadgeCorner& corner,
          const std::string& text, double side, platform::Point origin, bool outlined) {
    auto item = makeOverhangItemView(identity, corner, text, side);
    item->setFrame({origin, {side, side}});
    if (outlined) {
        outlineItemContent(*item);
    }
    parent.addSubview(item->asView());
    return item;
}

bool captureCornerBadges(std::ostream& out, const fs::path& folder, const std::string& text,
                         std::string_view name) {
    const auto canvas = makeWhiteCanvas({560, 160});
    for (std::size_t i = 0; i < namedBadgeCorners().size(); ++i) {
        const auto& named = namedBadgeCorners()[i];
        const double step = 130.0 * static_cast<double>(i);
        placeItem(*canvas, "corner." + std::string(named.name), named.corner, text, 36,
                  {20 + step, 60}, true);
        makeSmallBlackLabel(*canvas, std::string(named.name), 10 + step, 20);
    }
    return writeOverhangCapture(out, *canvas, folder, name);
}

bool captureLegibleMultichar(std::ostream& out, const fs::path& folder) {
    const auto canvas = makeWhiteCanvas({300, 200});
    placeItem(*canvas, "legible-one", endEnd, "3", 96, {30, 80}, true);
    makeSmallBlackLabel(*canvas, "one char", 40, 20);
    placeItem(*canvas, "legible-two", endEnd, "12", 96, {170, 80}, true);
    makeSmallBlackLabel(*canvas, "two chars", 180, 20);
    return writeOverhangCapture(out, *canvas, folder, "legible-multichar.png");
}

bool captureBeforeAfter(std::ostream& out, const fs::path& folder) {
    const auto canvas = makeWhiteCanvas({260, 160});
    const auto item = placeItem(*canvas, "before-after", endEnd, "3", 36, {60, 60}, true);
    const auto badges = item->badgeViews();
    if (badges.empty()) {
        return false;
    }
    // Where the badge sat before it overhung its corner: the same size at fraction 0.
    const auto& badgeView = badges.front();
    const platform::Size size = badgeView->frame().size;
    const platform::Rect content =
        inspection::iconLeafFrame(item->view()).value_or(inspection::leafUnionFrame(item->view()));
    const platform::Point origin = BarGeometry::badgeOrigin(
        content, size, endEnd, 0, BarGeometry::badgeAnchorCornerRadiusFraction);
    auto outline = std::make_shared<platform::View>(platform::Rect{origin, size});
    outline->layer()->setBorderColor(systemRed);
    outline->layer()->setBorderWidth(1.5);
    outline->layer()->setCornerRadius(size.height / 2);
    platform::View* holder = badgeView->superview();
    holder->addSubview(outline);
    holder->addSubview(badgeView);
    makeSmallBlackLabel(*canvas, "BEFORE (red outline, fraction 0)", 8, 130);
    makeSmallBlackLabel(*canvas, "AFTER (filled, fraction 0.5, shipped)", 8, 20);
    return writeOverhangCapture(out, *canvas, folder, "before-after.png");
}

bool captureBarEdge(std::ostream& out, const fs::path& folder) {
    const auto canvas = makeWhiteCanvas({220, 120});
    auto strip = std::make_shared<platform::View>(platform::Rect{{20, 38}, {180, 44}});
    strip->layer()->setBackgroundColor(
        platform::SRGBColor{systemBlue.red, systemBlue.green, systemBlue.blue, 0.15});
    strip->layer()->setBorderColor(systemBlue);
    strip->layer()->setBorderWidth(1);
    canvas->addSubview(strip);
    placeItem(*strip, "bar-edge", endEnd, "9", 36, {4, 4}, true);
    makeSmallBlackLabel(*canvas, "crossPad=4 panel edge", 8, 8);
    return writeOverhangCapture(out, *canvas, folder, "bar-edge.png");
}

bool captureNeighborGap(std::ostream& out, const fs::path& folder) {
    const auto canvas = makeWhiteCanvas({200, 120});
    placeItem(*canvas, "neighbor-left", endEnd, "3", 36, {40, 42}, true);
    placeItem(*canvas, "neighbor-right", startEnd, "3", 36, {84, 42}, true);
    makeSmallBlackLabel(*canvas, "gap=8, facing corners", 8, 8);
    return writeOverhangCapture(out, *canvas, folder, "neighbor-gap.png");
}

bool captureSweepPair(std::ostream& out, const fs::path& folder, std::string_view name, double side,
                      double gap) {
    const auto canvas = makeWhiteCanvas({std::max(gap + 2 * side + 80, 200.0), 120});
    placeItem(*canvas, "sweep-left", endEnd, "3", side, {40, 42}, true);
    placeItem(*canvas, "sweep-right", startEnd, "3", side, {40 + side + gap, 42}, true);
    makeSmallBlackLabel(*canvas,
                        "side=" + wholeText(side) + " gap=" + platform::formatFixed(gap, 1), 8, 8);
    return writeOverhangCapture(out, *canvas, folder, name);
}

bool captureNativeComparison(std::ostream& out, const fs::path& folder,
                             const NativeIconFunction& nativeIcon) {
    const auto canvas = makeWhiteCanvas({160, 160});
    const CodableBadge badge(
        endEnd, false, "probe.overhang.native",
        CodableBadge::Value::text("1", NotificationBadgeDecoration::defaultTint()),
        BadgeLookDeclaration(BadgeLook::value));
    const std::optional<platform::Image> icon = nativeIcon ? nativeIcon() : std::nullopt;
    BadgeItemImages resolve = [icon](const ImageRef&) { return icon; };
    auto item = makeCornerBadgeItemView("native-comparison", badge, 96, 96, std::move(resolve),
                                        ImageRef::hostImage("probe.native.mail"));
    item->setFrame({{32, 32}, {96, 96}});
    canvas->addSubview(item->asView());
    return writeOverhangCapture(out, *canvas, folder, "native-comparison.png");
}

void printSweepLine(std::ostream& out, double side, double gap, double clearance) {
    out << "BADGE-OVERHANG SWEEP: itemSide=" << wholeText(side) << " gap=" << wholeText(gap)
        << " clearance=" << shortText(clearance) << "pt\n";
}

} // namespace

std::shared_ptr<driving::FixtureItemView> makeOverhangItemView(const std::string& identity,
                                                               const BadgeCorner& corner,
                                                               const std::string& text,
                                                               double side) {
    const CodableBadge badge(corner, false, "probe.overhang", CodableBadge::Value::text(text),
                             BadgeLookDeclaration(BadgeLook::value));
    return makeCornerBadgeItemView(identity, badge, side, side);
}

double facingBadgeClearance(const std::string& text, double side, double gap) {
    const auto left = makeOverhangItemView("clearance-left", endEnd, text, side);
    const auto right = makeOverhangItemView("clearance-right", startEnd, text, side);
    right->setFrame({{side + gap, 0}, {side, side}});
    right->layoutSubtreeIfNeeded();
    const auto leftBadges = left->badgeViews();
    const auto rightBadges = right->badgeViews();
    if (leftBadges.empty() || rightBadges.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    const double rightEdge = right->asView()->frame().minX() + rightBadges.front()->frame().minX();
    const double leftEdge = left->asView()->frame().minX() + leftBadges.front()->frame().maxX();
    return rightEdge - leftEdge;
}

bool writeOverhangCapture(std::ostream& out, platform::View& view, const fs::path& folder,
                          std::string_view name) {
    view.layoutSubtreeIfNeeded();
    const platform::Rect bounds = view.bounds();
    const platform::Bitmap bitmap =
        bounds.width() > 0 && bounds.height() > 0 ? view.snapshot(bounds, 1.0) : platform::Bitmap{};
    if (bitmap.isEmpty()) {
        out << "BADGE-OVERHANG: image=none (" << name << ")\n";
        return false;
    }
    const auto png = platform::pngBytes(bitmap);
    if (!png) {
        return false;
    }
    // A capture that did not reach its file is no capture: the line and the leg say so.
    const auto written = writeProbeEvidence(folder, name, *png);
    if (!written) {
        out << "BADGE-OVERHANG: image=none (" << name << ", write failed)\n";
        return false;
    }
    out << "BADGE-OVERHANG: image=" << written->string()
        << " size=" << static_cast<long long>(bounds.width()) << "x"
        << static_cast<long long>(bounds.height()) << "\n";
    return true;
}

bool runOverhangSweep(std::ostream& out, const fs::path& folder,
                      const ClearanceFunction& clearance) {
    printSweepLine(out, 36, 8, clearance("3", 36, 8));
    std::optional<std::pair<double, double>> overlap;
    for (int gap = 8; gap >= -60; --gap) {
        const double c = clearance("3", 36, gap);
        printSweepLine(out, 36, gap, c);
        if (c < 0) {
            overlap = std::pair<double, double>{36, gap};
            break;
        }
    }
    const bool gapSweepFailed = !overlap;
    for (int side = 36; side >= 8; side -= 2) {
        const double c = clearance("3", side, 8);
        printSweepLine(out, side, 8, c);
        if (c < 0) {
            out << "BADGE-OVERHANG SWEEP: itemSize alone reaches overlap at itemSide=" << side
                << " gap=8\n";
            break;
        }
    }
    if (gapSweepFailed) {
        for (int side = 36; side >= 12; side -= 2) {
            const double c = clearance("3", side, 0);
            out << "BADGE-OVERHANG SWEEP: itemSide=" << side << " gap=0 clearance=" << shortText(c)
                << "pt\n";
            if (c < 0) {
                overlap = std::pair<double, double>{side, 0};
                break;
            }
        }
        if (!overlap) {
            out << "BADGE-OVERHANG SWEEP: FAIL no overlap reached across the swept range\n";
            return false;
        }
    }
    const auto [side, gap] = *overlap;
    out << "BADGE-OVERHANG SWEEP: first overlap at itemSide=" << wholeText(side)
        << " gap=" << wholeText(gap) << "\n";
    const double floor = gap - clearance("3", side, gap);
    const double flooredGap = std::max(gap, floor);
    const double flooredClearance = clearance("3", side, flooredGap);
    out << "BADGE-OVERHANG SWEEP: floor=" << shortText(floor)
        << "pt flooredGap=" << shortText(flooredGap)
        << "pt flooredClearance=" << shortText(flooredClearance) << "pt\n";
    const bool before = captureSweepPair(out, folder, "sweep-before-overlap.png", side, gap);
    const bool after = captureSweepPair(out, folder, "sweep-after-floor.png", side, flooredGap);
    const double defaultFloor = 8 - clearance("3", 36, 8);
    const double defaultFlooredGap = std::max(defaultFloor, 8.0);
    out << "BADGE-OVERHANG SWEEP: default gap=8 defaultFloor=" << shortText(defaultFloor)
        << "pt defaultFlooredGap=" << shortText(defaultFlooredGap)
        << "pt (equal means the shipped default is untouched)\n";
    const bool defaults =
        captureSweepPair(out, folder, "defaults-through-floor.png", 36, defaultFlooredGap);
    return before && after && defaults;
}

bool runBadgeOverhangLegs(std::ostream& out, const fs::path& folder,
                          const NativeIconFunction& nativeIcon) {
    platform::assertMainThread("BadgeOverhangProbe.runBadgeOverhangLegs");
    const ClearanceFunction clearance = facingBadgeClearance;
    bool passes = captureCornerBadges(out, folder, "3", "corners-one-char.png");
    passes = captureCornerBadges(out, folder, "12", "corners-two-char.png") && passes;
    passes = captureLegibleMultichar(out, folder) && passes;
    passes = captureBeforeAfter(out, folder) && passes;
    passes = captureBarEdge(out, folder) && passes;
    passes = captureNeighborGap(out, folder) && passes;
    passes = runOverhangSweep(out, folder, clearance) && passes;
    passes = captureNativeComparison(out, folder, nativeIcon) && passes;
    out << (passes ? "BADGE-OVERHANG PROBE: OK" : "BADGE-OVERHANG PROBE: FAIL") << "\n";
    return passes;
}

void runBadgeOverhangProbe(const ProbeRun& run) {
    std::ostream& out = *run.output.out;
    const auto folder = run.launch.variable(badgeOverhangDirVariable);
    if (!folder) {
        out << "BADGE-OVERHANG PROBE: UNMEASURED no " << badgeOverhangDirVariable << "\n";
        out.flush();
        run.output.endProcess(2);
        return;
    }
    // The fixture application's icon, as its desktop entry names it.
    const NativeIconFunction nativeIcon = []() -> std::optional<platform::Image> {
        const auto entry = platform::DesktopEntryDirectory::fromEnvironment()->lookup(
            std::string(nativeComparisonApplication));
        if (!entry || !entry->icon) {
            return std::nullopt;
        }
        return platform::Images::fromFile(entry->icon->path, 1.0);
    };
    const bool passes = runBadgeOverhangLegs(out, fs::path(*folder), nativeIcon);
    out.flush();
    run.output.endProcess(passes ? 0 : 1);
}

} // namespace vorlane::probes
