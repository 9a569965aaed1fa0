// The drag image extent probe.
#include "Probes/DragGeometry/DragImageExtentProbe.h"

#include "Probes/Kit/ProbeReport.h"
#include "Probes/Rendering/BadgeProbeItems.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ItemFacts.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/DesktopNotificationCounts.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/ItemViewFixtures.h"
#include "Sources/Decorations/NotificationBadgeDecoration.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <cmath>
#include <exception>
#include <memory>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using platform::Rect;

constexpr std::string_view imageExtentTag = "DRAG-IMAGE-EXTENT-1";
constexpr double inkAlpha = 0.02;

std::string two(double value) {
    return platform::formatFixed(value, 2);
}

std::optional<DragImageExtentFixture>
makeImageExtentFixture(const platform::DesktopServices& desktop) {
    const auto data = ConfigStore::read(ConfigStore::url());
    if (!data) {
        return std::nullopt;
    }
    ConfigSnapshot snapshot;
    try {
        snapshot = PresetEnvelopeIO::importPreset(*data, BundledPalette()).snapshot;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    DragImageExtentFixture fixture;
    fixture.side = snapshot.chrome.itemSize;
    fixture.crossPad = snapshot.chrome.crossPad;
    fixture.orientation = snapshot.chrome.orientation;
    fixture.crossSide = snapshot.chrome.crossSide;
    fixture.peakLift = dragImagePeakLift(snapshot.chromeStrategy.settings, fixture.side,
                                         fixture.orientation, fixture.crossSide);
    fixture.source = "none (no running application reported a Dock badge)";

    // Live counts from the bus arrive only once the event loop runs, which this pass never
    // does; the desktop's own counts are read at once.
    const auto badged = mostBadgedApplication(desktop, "probe.drag.extent");
    if (!badged) {
        return fixture;
    }
    fixture.badges = badged->badges;
    fixture.live = !fixture.badges.empty();
    fixture.source = badged->name + " count=" + std::to_string(badged->count) +
                     " badges=" + std::to_string(fixture.badges.size());
    return fixture;
}

std::shared_ptr<driving::FixtureItemView> makeItemView(const DragImageExtentFixture& fixture,
                                                       const std::string& identity, bool withBadges,
                                                       std::optional<double> side = std::nullopt) {
    const double s = side.value_or(fixture.side);
    // The application's own icon is not at hand here; the symbol stands for it.
    auto badges = withBadges ? fixture.badges : std::vector<CodableBadge>{};
    return makeBadgedItemView(identity, std::move(badges), s, s, mainScreenBackingScale(), {},
                              ImageRef::hostImage("probe.drag.extent.icon"));
}

void applyLift(driving::FixtureItemView& view, const DragImageExtentFixture& fixture, double lift) {
    view.placeHoverLift(fixture.orientation, lift);
    view.layoutSubtreeIfNeeded();
}

std::optional<ExtentCapture> captureImageExtent(const platform::View& view, const Rect& rect) {
    if (!(rect.width() > 0) || !(rect.height() > 0)) {
        return std::nullopt;
    }
    platform::Bitmap bitmap = view.snapshot(rect, mainScreenBackingScale());
    if (bitmap.isEmpty()) {
        return std::nullopt;
    }
    return ExtentCapture{rect, std::move(bitmap)};
}

struct Evidence {
    std::ostream& out;
    const std::optional<fs::path>& folder;

    void save(const ExtentCapture& capture, std::string_view name) const {
        if (!folder) {
            return;
        }
        const auto png = platform::pngBytes(capture.bitmap);
        if (!png) {
            return;
        }
        const auto written = writeProbeEvidence(*folder, name, *png);
        out << "DRAG-IMAGE-EXTENT: image=";
        if (written) {
            out << written->string();
        } else {
            out << "none (write failed: " << name << ")";
        }
        out << " rect=" << formatDragRect(capture.rect) << " pixels=" << capture.bitmap.width << "x"
            << capture.bitmap.height << "\n";
    }
};

// What a view draws around its cell, read from a capture reaching half a side past both its cell
// and its drawn extent: the ink past the cell, and the ink past the drawn extent (which a drag
// image cut to the drawn extent would lose).
struct InkAround {
    int outsideCell = 0;
    int beyondDrawn = 0;
};

std::optional<InkAround> inkAround(const platform::View& view, const Rect& cell,
                                   const Rect& drawn) {
    const double margin = std::max(cell.width(), cell.height()) / 2;
    const double minX = std::min(cell.minX(), drawn.minX()) - margin;
    const double minY = std::min(cell.minY(), drawn.minY()) - margin;
    const double maxX = std::max(cell.maxX(), drawn.maxX()) + margin;
    const double maxY = std::max(cell.maxY(), drawn.maxY()) + margin;
    const auto wide = captureImageExtent(view, Rect{{minX, minY}, {maxX - minX, maxY - minY}});
    if (!wide) {
        return std::nullopt;
    }
    return InkAround{inkOutside(*wide, cell), inkOutside(*wide, drawn)};
}

// The drawn extent holds every pixel the view draws, and claims nothing past the cell when the
// view draws nothing there. Whether a resting item's badges reach past its cell is the corner
// geometry's to decide (with the standard hover inset they stop just inside it), so the reading
// is what the pixels show, never an expected overhang.
bool drawnExtentHoldsTheInk(const InkAround& ink, const Rect& cell, const Rect& drawn) {
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
    const bool isCell = near(drawn.minX(), cell.minX()) && near(drawn.minY(), cell.minY()) &&
                        near(drawn.width(), cell.width()) && near(drawn.height(), cell.height());
    return ink.beyondDrawn == 0 && (ink.outsideCell > 0 || isCell);
}

DragImageCase measureLift(const DragImageExtentFixture& fixture, const Evidence& evidence,
                          const std::string& label, double lift) {
    auto item = makeItemView(fixture, "capture-" + label, true);
    applyLift(*item, fixture, lift);
    const auto view = item->asView();
    const Rect cell = view->bounds();
    const Rect drawn = inspection::drawnExtentOf(item->view());
    const auto cellCapture = captureImageExtent(*view, cell);
    const auto drawnCapture = captureImageExtent(*view, drawn);
    const auto around = inkAround(*view, cell, drawn);
    if (!cellCapture || !drawnCapture || !around) {
        return {false, label + "OK=false unmeasured=[capture]"};
    }
    const int lost = inkOutside(*drawnCapture, cell);
    const bool cellInk = inkInside(*drawnCapture, cell) >= 1 && inkInside(*cellCapture, cell) > 0;
    const auto reach = [](double value) { return std::max(0.0, value); };
    evidence.save(*cellCapture, label + "-cell.png");
    evidence.save(*drawnCapture, label + "-drawn.png");
    // The hovered item's lifted content leaves its cell, and a cell-sized image would lose it (a
    // configuration with no lift leaves that unmeasured, never passed); a resting item's drawn
    // extent must hold whatever it draws, and be its cell when it draws nothing past it.
    const bool lifted = label == "hovered";
    const bool held = drawnExtentHoldsTheInk(*around, cell, drawn);
    const bool ok = cellInk && held && (lifted ? lost >= 1 : true);
    std::string text = label + "OK=" + truthText(ok) + " " + label + "Lift=" + two(lift) + " " +
                       label + "Cell=" + formatDragRect(cell) + " " + label +
                       "Drawn=" + formatDragRect(drawn) + " " + label +
                       "ReachTop=" + two(reach(drawn.maxY() - cell.maxY())) + " " + label +
                       "ReachBottom=" + two(reach(cell.minY() - drawn.minY())) + " " + label +
                       "ReachLeading=" + two(reach(cell.minX() - drawn.minX())) + " " + label +
                       "ReachTrailing=" + two(reach(drawn.maxX() - cell.maxX())) + " " + label +
                       "LostInkPixels=" + std::to_string(lost) + " " + label +
                       "InkBeyondDrawn=" + std::to_string(around->beyondDrawn);
    if (!cellInk) {
        text += " unmeasured=[cellInk]";
    }
    if (lifted && lost == 0) {
        text += " unmeasured=[outsideInk]";
    }
    return {ok, text};
}

DragImageCase measureBare(const DragImageExtentFixture& fixture, const Evidence& evidence) {
    auto item = makeItemView(fixture, "bare", false);
    applyLift(*item, fixture, 0);
    const auto view = item->asView();
    const Rect cell = view->bounds();
    const Rect drawn = inspection::drawnExtentOf(item->view());
    const auto cellCapture = captureImageExtent(*view, cell);
    const auto drawnCapture = captureImageExtent(*view, drawn);
    if (!cellCapture || !drawnCapture) {
        return {false, "bareOK=false unmeasured=[capture]"};
    }
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
    const bool sameRect = near(drawn.minX(), cell.minX()) && near(drawn.minY(), cell.minY()) &&
                          near(drawn.width(), cell.width()) && near(drawn.height(), cell.height());
    const bool identical = pixelsIdentical(cellCapture->bitmap, drawnCapture->bitmap);
    evidence.save(*cellCapture, "bare-cell.png");
    evidence.save(*drawnCapture, "bare-drawn.png");
    const bool ok = sameRect && identical;
    return {ok, std::string("bareOK=") + truthText(ok) + " bareCell=" + formatDragRect(cell) +
                    " bareDrawn=" + formatDragRect(drawn) +
                    " barePixelsIdentical=" + truthText(identical)};
}

DragImageCase measureFarEdge(const DragImageExtentFixture& fixture, const Evidence& evidence) {
    auto item = makeItemView(fixture, "far-edge", true);
    const double lift = -fixture.peakLift;
    applyLift(*item, fixture, lift);
    const auto view = item->asView();
    const Rect cell = view->bounds();
    const Rect drawn = inspection::drawnExtentOf(item->view());
    const auto drawnCapture = captureImageExtent(*view, drawn);
    if (!drawnCapture) {
        return {false, "farEdgeOK=false unmeasured=[capture]"};
    }
    const int outside = inkOutside(*drawnCapture, cell);
    const bool negativeOrigin =
        drawn.minY() < cell.minY() - 0.01 || drawn.minX() < cell.minX() - 0.01;
    evidence.save(*drawnCapture, "far-edge-drawn.png");
    const bool ok = negativeOrigin && outside >= 1;
    return {ok, std::string("farEdgeOK=") + truthText(ok) + " farEdgeLift=" + two(lift) +
                    " farEdgeDrawn=" + formatDragRect(drawn) +
                    " farEdgeNegativeOrigin=" + truthText(negativeOrigin) +
                    " farEdgeInkOutsideCell=" + std::to_string(outside)};
}

DragImageCase measureLanding(const DragImageExtentFixture& fixture) {
    auto item = makeItemView(fixture, "landing", true);
    applyLift(*item, fixture, fixture.peakLift);
    const auto view = item->asView();
    const Rect cell = view->bounds();
    const Rect drawn = inspection::drawnExtentOf(item->view());
    const platform::Point pointer{480, 24};
    const double dx = pointer.x - cell.midX();
    const double dy = pointer.y - cell.midY();
    const Rect fromCell{{cell.minX() + dx, cell.minY() + dy}, cell.size};
    const Rect fromDrawn{{drawn.minX() + dx, drawn.minY() + dy}, drawn.size};
    const bool cellSized = std::abs(fromCell.width() - fixture.side) < 0.01 &&
                           std::abs(fromCell.height() - fixture.side) < 0.01;
    const bool ok = !(fromCell == fromDrawn) && cellSized;
    return {ok, std::string("landingOK=") + truthText(ok) + " landingFromCell=" +
                    formatDragRect(fromCell) + " landingFromDrawn=" + formatDragRect(fromDrawn) +
                    " landingCellSized=" + truthText(cellSized)};
}

DragImageCase measureMember(const DragImageExtentFixture& fixture) {
    const double reduced = 0.6 * fixture.side;
    const Rect r{{6, 6}, {reduced, reduced}};
    auto item = makeItemView(fixture, "member-drag", true);
    applyLift(*item, fixture, fixture.peakLift);
    const auto view = item->asView();
    const Rect b = view->bounds();
    const Rect d = inspection::drawnExtentOf(item->view());
    const Rect c{{r.midX() - b.width() / 2, r.midY() - b.height() / 2}, b.size};
    const Rect f{{c.minX() + (d.minX() - b.minX()), c.minY() + (d.minY() - b.minY())}, d.size};
    const bool centred =
        std::abs(c.midX() - r.midX()) < 0.01 && std::abs(c.midY() - r.midY()) < 0.01;
    const bool held = std::abs((c.minX() - f.minX()) - (b.minX() - d.minX())) < 0.01 &&
                      std::abs((c.minY() - f.minY()) - (b.minY() - d.minY())) < 0.01;
    const bool carries = f.minX() <= c.minX() && f.minY() <= c.minY() && f.maxX() >= c.maxX() &&
                         f.maxY() >= c.maxY();
    const bool ok = centred && held && carries;
    return {ok, std::string("memberOK=") + truthText(ok) + " memberReduced=" + formatDragRect(r) +
                    " memberCell=" + formatDragRect(c) + " memberDragFrame=" + formatDragRect(f) +
                    " memberCentred=" + truthText(centred) + " memberCellHeldInImage=" +
                    truthText(held) + " memberImageCarriesCell=" + truthText(carries)};
}

DragImageCase measureContainer(const DragImageExtentFixture& fixture, const Evidence& evidence) {
    const auto containerItem = makeItemView(fixture, "container", false);
    const auto container = containerItem->asView();
    container->setFrame({{0, 0}, {2 * fixture.side, fixture.side}});
    const double member = 0.6 * fixture.side;
    const double maxX = container->bounds().maxX();
    const double origins[] = {maxX - 2 * member, maxX - member};
    const char* names[] = {"c0", "c1"};
    for (int i = 0; i < 2; ++i) {
        auto child = makeItemView(fixture, names[i], true, member);
        child->setFrame({{origins[i], 4}, {member, member}});
        container->addSubview(child->asView());
    }
    container->layoutSubtreeIfNeeded();
    const Rect cell = container->bounds();
    const Rect drawn = inspection::drawnExtentOf(containerItem->view());
    const auto drawnCapture = captureImageExtent(*container, drawn);
    const auto around = inkAround(*container, cell, drawn);
    if (!drawnCapture || !around) {
        return {false, "containerOK=false unmeasured=[capture]"};
    }
    const int outside = inkOutside(*drawnCapture, cell);
    // The members' badges reach past the container only as far as their corner geometry puts
    // them; the container's drawn extent must hold what they draw, wherever that is.
    const bool memberReach = around->outsideCell > 0;
    evidence.save(*drawnCapture, "container-drawn.png");
    const bool ok = drawnExtentHoldsTheInk(*around, cell, drawn) &&
                    (memberReach ? drawn.maxX() > cell.maxX() + 0.01 && outside > 0 : true);
    return {ok, std::string("containerOK=") + truthText(ok) + " containerCell=" +
                    formatDragRect(cell) + " containerDrawn=" + formatDragRect(drawn) +
                    " containerInkOutsideCell=" + std::to_string(outside) +
                    " containerMemberInkPastCell=" + std::to_string(around->outsideCell) +
                    " containerInkBeyondDrawn=" + std::to_string(around->beyondDrawn)};
}

template <class Counted> int countInk(const ExtentCapture& capture, const Counted& counted) {
    const auto& bitmap = capture.bitmap;
    if (bitmap.isEmpty()) {
        return 0;
    }
    int count = 0;
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < bitmap.width; ++column) {
            if (platform::alphaOf(bitmap.pixel(column, row)) / 255.0 <= inkAlpha) {
                continue;
            }
            const platform::Point centre{
                capture.rect.minX() + capture.rect.width() * (column + 0.5) / bitmap.width,
                capture.rect.maxY() - capture.rect.height() * (row + 0.5) / bitmap.height};
            count += counted(centre) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

double dragImagePeakLift(const SettingsBag& settings, double side, Orientation orientation,
                         CrossSide crossSide) {
    using Chrome = BundledChromeStrategyExtension;
    const auto textAt = [&settings](std::string_view key) -> std::optional<std::string> {
        const auto found = settings.values.find(std::string(key));
        return found == settings.values.end() ? std::nullopt : found->second.asText();
    };
    if (const auto effect = textAt(Chrome::hoverEffectConfigKey)) {
        if (*effect == "none" || *effect == "default" || *effect == "wash-only") {
            return 0;
        }
    }
    const double lift =
        Chrome::hoverRisePeakLift(textAt(Chrome::hoverRiseMagnitudeConfigKey), side);
    const bool keepsSign =
        (orientation == Orientation::vertical && crossSide == CrossSide::start) ||
        (orientation == Orientation::horizontal && crossSide == CrossSide::end);
    return keepsSign ? lift : -lift;
}

int inkOutside(const ExtentCapture& capture, const Rect& rect) {
    return countInk(capture, [&rect](platform::Point p) { return !rect.contains(p); });
}

int inkInside(const ExtentCapture& capture, const Rect& rect) {
    return countInk(capture, [&rect](platform::Point p) { return rect.contains(p); });
}

bool pixelsIdentical(const platform::Bitmap& a, const platform::Bitmap& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

std::string formatDragRect(const Rect& rect) {
    return "(" + two(rect.minX()) + "," + two(rect.minY()) + "," + two(rect.width()) + "," +
           two(rect.height()) + ")";
}

std::string dragImageExtentDetail(const DragImageExtentFixture& fixture, bool displaysAsleep,
                                  const std::vector<DragImageCase>& cases) {
    std::string detail =
        "itemSize=" + two(fixture.side) + " crossPad=" + two(fixture.crossPad) +
        " edge=" + std::string(caseName(fixture.orientation)) + "/" +
        (fixture.crossSide == CrossSide::start ? "start" : "end") +
        " peakLift=" + two(fixture.peakLift) + " displayAsleep=" + truthText(displaysAsleep) +
        " badgeSource=" + fixture.source + " badgeIsLive=" + truthText(fixture.live) +
        " notExercised=[oneItemStage, hostMemberDragViewBuilder, osDragSession, "
        "dragSiteWiring]";
    for (const auto& c : cases) {
        detail += " " + c.text;
    }
    return detail;
}

std::vector<DragImageCase> measureDragImageCases(const DragImageExtentFixture& fixture,
                                                 std::ostream& out,
                                                 const std::optional<fs::path>& folder) {
    platform::assertMainThread("DragImageExtentProbe.cases");
    const Evidence evidence{out, folder};
    return {measureLift(fixture, evidence, "hovered", fixture.peakLift),
            measureLift(fixture, evidence, "unhovered", 0),
            measureBare(fixture, evidence),
            measureFarEdge(fixture, evidence),
            measureLanding(fixture),
            measureMember(fixture),
            measureContainer(fixture, evidence)};
}

void runDragImageExtentProbe(const ProbeRun& run) {
    platform::assertMainThread("DragImageExtentProbe.run");
    std::ostream& out = *run.output.out;
    const auto fixture = makeImageExtentFixture(run.desktop);
    if (!fixture) {
        // Nothing to build the views from: a refused launch, not a fault of the bar.
        out << "UNMEASURED " << imageExtentTag
            << " unmeasured=[configuration, the stored preset did not decode]\n";
        out.flush();
        run.output.endProcess(2);
        return;
    }
    std::optional<fs::path> folder;
    if (auto value = run.launch.variable(dragImageExtentDirVariable)) {
        folder = fs::path(*value);
    }
    const auto cases = measureDragImageCases(*fixture, out, folder);
    const bool asleep = allDisplaysAsleep();
    bool passed = true;
    for (const auto& c : cases) {
        passed = passed && c.ok;
    }
    // Without a live badge the badge ink the check is about was never drawn: a failed case still
    // fails, and otherwise the run measured too little to pass.
    const int status = !passed ? 1 : (fixture->live ? 0 : 2);
    const char* verdict = status == 0 ? "OK " : (status == 1 ? "FAIL " : "UNMEASURED ");
    out << verdict << imageExtentTag << " " << dragImageExtentDetail(*fixture, asleep, cases)
        << "\n";
    out.flush();
    run.output.endProcess(status);
}

} // namespace vorlane::probes
