// The badge clip boundary probe.
#include "Probes/Rendering/BadgeClipBoundaryProbe.h"

#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Look/BadgeLookDeclaration.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Rendering/BadgeProbeItems.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using End = BadgeCorner::AxisEnd;

constexpr CodableColor probeTint{0.85, 0.1, 0.55, 1};
constexpr double ruleFloor = 0.5;
constexpr double itemSide = 36;

int clampedIndex(double value, int count) {
    return std::clamp(static_cast<int>(std::round(value)), 0, std::max(0, count - 1));
}

bool nearTarget(std::uint32_t pixel, const std::array<int, 3>& target) {
    return std::abs(platform::redOf(pixel) - target[0]) <= 40 &&
           std::abs(platform::greenOf(pixel) - target[1]) <= 40 &&
           std::abs(platform::blueOf(pixel) - target[2]) <= 40;
}

// The last quarter-point step out from `itemEdge` toward the badge (one point past it) whose
// pixel matches the target; 0 when none does. `pixelAt` reads the pixel at a coordinate.
template <class PixelAt>
double scanOverhang(double itemEdge, double badgeEdge, const std::array<int, 3>& target,
                    const PixelAt& pixelAt) {
    const double difference = badgeEdge - itemEdge;
    if (difference == 0 || std::isnan(difference)) {
        return 0;
    }
    const double reach = std::abs(difference) + 1;
    const double sign = itemEdge <= badgeEdge ? 1 : -1;
    double measured = 0;
    for (int step = 0; step * 0.25 <= reach; ++step) {
        const double d = step * 0.25;
        if (nearTarget(pixelAt(itemEdge + sign * d), target)) {
            measured = d;
        }
    }
    return measured;
}

// The capture of a leg: written when it can be, silently skipped otherwise; the image line is
// printed either way. Only an absolute folder is written into, so an empty or relative value
// never drops files into the working folder.
void writeLegCapture(std::ostream& out, std::string_view prefix, const platform::Bitmap& bitmap,
                     const std::string& folder, std::string_view name, platform::Size size) {
    const fs::path file = fs::path(folder) / fs::path(std::string(name));
    if (fs::path(folder).is_absolute()) {
        if (auto png = platform::pngBytes(bitmap)) {
            (void)writeProbeEvidence(fs::path(folder), name, *png);
        }
    }
    out << prefix << "image=" << file.string() << " size=" << static_cast<long long>(size.width)
        << "x" << static_cast<long long>(size.height) << "\n";
}

BadgeKindDescriptor stageKind(std::string_view corner) {
    BadgeKindDescriptor kind;
    kind.kind = "probe.clip." + std::string(corner);
    kind.extensionID = "probe.clip";
    kind.label = std::string(corner);
    kind.permittedLooks = BadgeLookDeclaration(BadgeLook::dot);
    kind.defaultTint = probeTint;
    return kind;
}

} // namespace

BadgeOverhangMeasure measureBadgeOverhang(const BadgeCorner& corner, const platform::Bitmap& bitmap,
                                          const platform::Rect& itemRect,
                                          const platform::Rect& badgeRect, double viewWidth,
                                          double viewHeight, double red, double green,
                                          double blue) {
    const bool mainEnd = corner.main == End::end;
    const bool crossEnd = corner.cross == End::end;
    const double itemX = mainEnd ? itemRect.maxX() : itemRect.minX();
    const double badgeX = mainEnd ? badgeRect.maxX() : badgeRect.minX();
    const double itemY = crossEnd ? itemRect.maxY() : itemRect.minY();
    const double badgeY = crossEnd ? badgeRect.maxY() : badgeRect.minY();
    // Only what lies past the item's edge overhangs: a badge inside its item's corner (a dot
    // smaller than the corner's pull) overhangs nothing, and the pixels inside say nothing of a
    // clip at the edge.
    const auto outward = [](double item, double badge, bool end) {
        const double past = end ? badge - item : item - badge;
        return past > 0 ? past : 0.0;
    };
    BadgeOverhangMeasure measure;
    measure.geometricOverhangX = outward(itemX, badgeX, mainEnd);
    measure.geometricOverhangY = outward(itemY, badgeY, crossEnd);
    if (!(viewWidth > 0) || !(viewHeight > 0) || bitmap.isEmpty()) {
        return measure;
    }
    const double sx = bitmap.width / viewWidth;
    const double sy = bitmap.height / viewHeight;
    const std::array<int, 3> target = {static_cast<int>(std::round(red * 255)),
                                       static_cast<int>(std::round(green * 255)),
                                       static_cast<int>(std::round(blue * 255))};
    const int row = clampedIndex(sy * (viewHeight - badgeRect.midY()), bitmap.height);
    const double reachX = measure.geometricOverhangX > 0 ? badgeX : itemX;
    const double reachY = measure.geometricOverhangY > 0 ? badgeY : itemY;
    measure.measuredOverhangX = scanOverhang(itemX, reachX, target, [&](double x) {
        return bitmap.pixel(clampedIndex(sx * x, bitmap.width), row);
    });
    const int column = clampedIndex(sx * badgeRect.midX(), bitmap.width);
    measure.measuredOverhangY = scanOverhang(itemY, reachY, target, [&](double y) {
        return bitmap.pixel(column, clampedIndex(sy * (viewHeight - y), bitmap.height));
    });
    return measure;
}

bool badgeOverhangKept(const BadgeOverhangMeasure& m) {
    const bool xKept =
        !(m.geometricOverhangX > ruleFloor) || m.measuredOverhangX >= m.geometricOverhangX / 2;
    const bool yKept =
        !(m.geometricOverhangY > ruleFloor) || m.measuredOverhangY >= m.geometricOverhangY / 2;
    return xKept && yKept;
}

bool badgeOverhangAsksAnything(const BadgeOverhangMeasure& m) {
    return m.geometricOverhangX > ruleFloor || m.geometricOverhangY > ruleFloor;
}

std::string badgeCornerLine(std::string_view prefix, std::string_view corner,
                            const BadgeOverhangMeasure& m) {
    return std::string(prefix) + std::string(corner) +
           ": geometricOverhangX=" + platform::formatFixed(m.geometricOverhangX, 2) +
           " geometricOverhangY=" + platform::formatFixed(m.geometricOverhangY, 2) +
           " measuredOverhangX=" + platform::formatFixed(m.measuredOverhangX, 2) +
           " measuredOverhangY=" + platform::formatFixed(m.measuredOverhangY, 2);
}

BadgeClipVerdict badgeClipVerdict(std::optional<bool> stage, std::optional<bool> items) {
    if (stage == false || items == false) {
        return BadgeClipVerdict::fail;
    }
    return stage || items ? BadgeClipVerdict::ok : BadgeClipVerdict::unmeasured;
}

std::string badgeClipVerdictLine(BadgeClipVerdict verdict) {
    switch (verdict) {
    case BadgeClipVerdict::ok:
        return "BADGE-CLIP PROBE: OK";
    case BadgeClipVerdict::fail:
        return "BADGE-CLIP PROBE: FAIL";
    case BadgeClipVerdict::unmeasured:
        break;
    }
    return "BADGE-CLIP PROBE: UNMEASURED no badge overhangs by more than 0.5 pt";
}

std::optional<bool> checkStageCorners(std::ostream& out, const std::string& folder) {
    platform::assertMainThread("BadgeClipBoundaryProbe.checkStageCorners");
    std::vector<BadgeKindDescriptor> kinds;
    BadgeCornerSettingsRows::Placements placements;
    for (const auto& named : namedBadgeCorners()) {
        kinds.push_back(stageKind(named.name));
        placements.emplace(kinds.back().kind, BadgePlacement::placed(named.corner));
    }
    const auto drawing = inspection::badgeCornerEditor(std::move(kinds), placements);
    const platform::Size size = drawing.size;
    const platform::Rect& stage = drawing.tile;
    const auto& bitmap = drawing.bitmap;
    if (!bitmap) {
        out << "BADGE-CLIP STAGE: FAIL no rep\n";
        return false;
    }
    writeLegCapture(out, "BADGE-CLIP STAGE: ", *bitmap, folder, "stage-corners.png", size);

    const platform::Size well{drawing.wellSide, drawing.wellSide};
    bool kept = true;
    bool asked = false;
    for (const auto& named : namedBadgeCorners()) {
        const platform::Point origin =
            BarGeometry::badgeOrigin(platform::Rect{{0, 0}, stage.size}, well, named.corner,
                                     drawing.overhangFraction, drawing.cornerRadiusFraction);
        const platform::Rect badgeRect{{stage.minX() + origin.x, stage.minY() + origin.y}, well};
        const auto measure =
            measureBadgeOverhang(named.corner, *bitmap, stage, badgeRect, size.width, size.height,
                                 probeTint.red, probeTint.green, probeTint.blue);
        out << badgeCornerLine("BADGE-CLIP STAGE ", named.name, measure) << "\n";
        kept = badgeOverhangKept(measure) && kept;
        asked = badgeOverhangAsksAnything(measure) || asked;
    }
    if (!asked) {
        out << "BADGE-CLIP STAGE: UNMEASURED no well overhangs the stage by more than 0.5 pt\n";
        return std::nullopt;
    }
    return kept;
}

std::optional<bool> checkItemCorners(std::ostream& out, const std::string& folder) {
    platform::assertMainThread("BadgeClipBoundaryProbe.checkItemCorners");
    // Two rows of the four corners: dots, which sit inside their item's corner, and two-digit
    // value badges, whose capsules are wide enough to hang past the item's edges, so the leg has
    // an overhang to ask about whatever the dots do.
    struct Row {
        std::string_view prefix;
        BadgeLook look;
        std::string_view text;
        double y;
    };
    static constexpr std::array<Row, 2> rows{Row{"", BadgeLook::dot, "9", 60},
                                             Row{"value-", BadgeLook::value, "42", 180}};
    const platform::Size size{560, 280};
    const auto canvas = makeWhiteCanvas(size);
    struct Placed {
        std::string name;
        BadgeCorner corner;
        std::shared_ptr<driving::FixtureItemView> item;
    };
    std::vector<Placed> items;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < namedBadgeCorners().size(); ++i) {
            const auto& named = namedBadgeCorners()[i];
            const std::string name = std::string(row.prefix) + std::string(named.name);
            const CodableBadge badge(named.corner, false, "probe.clip.item",
                                     CodableBadge::Value::text(std::string(row.text), probeTint),
                                     BadgeLookDeclaration(row.look));
            auto item = makeCornerBadgeItemView("clip." + name, badge, itemSide, itemSide);
            item->setFrame({{20 + 130.0 * static_cast<double>(i), row.y}, {itemSide, itemSide}});
            canvas->addSubview(item->asView());
            items.push_back({name, named.corner, std::move(item)});
        }
    }
    canvas->layoutSubtreeIfNeeded();
    const platform::Bitmap bitmap = canvas->snapshot(canvas->bounds(), 1.0);
    if (bitmap.isEmpty()) {
        out << "BADGE-CLIP ITEM: FAIL no rep\n";
        return false;
    }
    writeLegCapture(out, "BADGE-CLIP ITEM: ", bitmap, folder, "item-corners.png", size);
    bool kept = true;
    bool asked = false;
    for (const auto& placed : items) {
        const auto badges = placed.item->badgeViews();
        if (badges.empty()) {
            out << "BADGE-CLIP ITEM " << placed.name << ": FAIL no placed badge\n";
            kept = false;
            continue;
        }
        const auto& item = *placed.item->asView();
        const platform::Rect itemRect = rectInAncestor(item, item.bounds(), *canvas);
        const auto& badgeView = *badges.front();
        const platform::Rect badgeRect =
            rectInAncestor(*badgeView.superview(), badgeView.frame(), *canvas);
        const auto measure =
            measureBadgeOverhang(placed.corner, bitmap, itemRect, badgeRect, size.width,
                                 size.height, probeTint.red, probeTint.green, probeTint.blue);
        out << badgeCornerLine("BADGE-CLIP ITEM ", placed.name, measure) << "\n";
        kept = badgeOverhangKept(measure) && kept;
        asked = badgeOverhangAsksAnything(measure) || asked;
    }
    if (kept && !asked) {
        out << "BADGE-CLIP ITEM: UNMEASURED no badge overhangs its item by more than 0.5 pt\n";
        return std::nullopt;
    }
    return kept;
}

void runBadgeClipBoundaryProbe(const ProbeRun& run) {
    std::ostream& out = *run.output.out;
    const auto folder = run.launch.variable(badgeClipDirVariable);
    if (!folder) {
        out << "BADGE-CLIP PROBE: UNMEASURED no " << badgeClipDirVariable << "\n";
        out.flush();
        run.output.endProcess(2);
        return;
    }
    const auto stage = checkStageCorners(out, *folder);
    const auto items = checkItemCorners(out, *folder);
    const BadgeClipVerdict verdict = badgeClipVerdict(stage, items);
    out << badgeClipVerdictLine(verdict) << "\n";
    out.flush();
    run.output.endProcess(verdict == BadgeClipVerdict::ok     ? 0
                          : verdict == BadgeClipVerdict::fail ? 1
                                                              : 2);
}

} // namespace vorlane::probes
