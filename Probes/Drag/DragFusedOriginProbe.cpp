// The fused origin probe: the simulated drop past the end of the bar and the drop after the
// dragged view's frame went stale.
#include "Probes/Drag/DragFusedOriginProbe.h"

#include "Engine/Resolution/OverrideStore.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Application.h"
#include "Probes/Drag/RealGestureProbe.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeMotionRecords.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/RealPointerGesture.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/StagedSteps.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <tuple>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view fusedTag = "FUSED-ORIGIN-1";
constexpr std::string_view rebuildTag = "REBUILD-ORIGIN-1";
// Appears only when the run is refused; once the leg goes ahead, its results are reported under
// realFinalTag.
constexpr std::string_view realTag = "FUSED-ORIGIN-REAL";
constexpr std::string_view realFinalTag = "FUSED-ORIGIN-REAL-1";
// The real gesture takes the item this far past its centre.
constexpr double fusedOriginGrabOffset = 10.0;
// Half the gap taken past z when nothing follows it.
constexpr double releaseGapFallback = 10.0;
// Measured from the end of the whole item run, not from z, so the simulated release lies beyond
// the last item.
constexpr double releasePastTheEnd = 40.0;
// Used in two directions by the rebuild leg: the drawn start must be this close to the decided one
// and must not be this close to the stale one.
constexpr double drawnTolerance = 2.0;

std::string number(double value) {
    return platform::formatDouble(value);
}

// The view that follows `identity`'s along the bar; none when it is the last or not shown.
std::optional<ProbeItemView> viewAfter(const BarController& bar, const std::string& identity) {
    const auto order = probeBarOrder(bar);
    const auto found = std::ranges::find(order, identity);
    // The test for a missing identity has to come first, because the end iterator cannot be
    // advanced.
    if (found == order.end() || std::next(found) == order.end()) {
        return std::nullopt;
    }
    return probeFirstItemView(bar, *std::next(found));
}

// Follows the order in which the bar lists its item views, without sorting by position. The legs
// print it in their reports; it does not enter a verdict.
std::vector<std::string> storedOrder(const BarController& bar) {
    std::vector<std::string> order;
    for (const auto& view : inspection::itemViews(bar)) {
        order.push_back(view.identity);
    }
    return order;
}

// The line is built by the caller even when logging is off, which is why the longer readback in
// fusedLeg sits behind a check of its own.
void debug(const std::string& line) {
    if (platform::debugLogEnabled()) {
        platform::debugLog(line);
    }
}

// Starts an empty glide list for the identity.
void armGlides(const BarController& bar, const ItemIdentity& identity) {
    const auto records = probeMotionRecords(bar);
    // Removing the old watch first drops what it had recorded. Glides from before the arming would
    // otherwise count too, and fusedGlideStartsAtRelease accepts exactly one.
    records->unwatchMoveOrigins(identity);
    records->watchMoveOrigins(identity);
}

// An identity that is not being watched gives an empty list, the same as a watched one without
// glides, so callers test only for empty.
std::vector<platform::Rect> glidesOf(const BarController& bar, const ItemIdentity& identity) {
    return probeMotionRecords(bar)->watchedMoveOrigins(identity).value_or(
        std::vector<platform::Rect>{});
}

// The x-sized rectangle centred on the release point.
platform::Rect centredOn(platform::Point point, platform::Size size) {
    // A size of 40 by 20 centred on (200, 50) has its origin at (180, 40).
    return {{point.x - size.width / 2, point.y - size.height / 2}, size};
}

// The views are empty when the bar did not come up or a group has no view, so each leg checks them
// before use. x is the dragged group, z sets the line of the release, and w is looked up to
// confirm the fixture.
struct FusedOriginFixture {
    std::shared_ptr<BarController> bar;
    std::optional<ProbeItemView> x;
    std::optional<ProbeItemView> z;
    std::optional<ProbeItemView> w;
};

platform::Task<FusedOriginFixture> buildFixture(platform::Executor* executor) {
    const auto records = fusedProbeRecords();
    FusedOriginFixture fixture;
    fixture.bar = co_await makeFusedProbeBarController(
        probeWindowsOf(records), probeSpaceOf("probe.space", records), executor);
    // The views are looked up by group identity, so they are found only once grouping has been
    // switched on and the bar refreshed, which makeFusedProbeBarController does before it returns.
    if (fixture.bar) {
        fixture.x = probeFirstItemView(*fixture.bar, fusedGroupIdentity("x"));
        fixture.z = probeFirstItemView(*fixture.bar, fusedGroupIdentity("z"));
        fixture.w = probeFirstItemView(*fixture.bar, fusedGroupIdentity("w"));
    }
    co_return fixture;
}

// The release point: past the end of the item run, on z's line across the bar.
std::optional<platform::Point> releasePoint(const BarController& bar, const ProbeItemView& z) {
    // No rendered items means no end to release past, and the legs stop there. With a run ending
    // at 500 and z's middle across the bar at 30, the release is 540 along the bar and 30 across
    // it.
    const auto end = probeItemRunMainAxisEnd(bar);
    if (!end) {
        return std::nullopt;
    }
    const bool side = inspection::barEdge(bar).orientation == Orientation::vertical;
    const auto frame = z.frame();
    return probeAxisPoint(*end + releasePastTheEnd, side ? frame.midX() : frame.midY(),
                          probeBarIsVertical(bar));
}

// Drags x from its centre to past the end of the bar in one simulated gesture, then checks that
// its glide starts where it was let go and not at the slot it left. The slot, the expected
// rectangle and the watch must be ready before the drag, since the drop changes all that they
// describe.
platform::Task<void> fusedLeg(ProbeRun run) {
    ProbeReport report(run.output);
    const auto fixture = co_await buildFixture(run.executor);
    const auto& bar = fixture.bar;
    if (!bar) {
        report.failEarly(fusedTag, "fused fixture did not render, itemViews=[]");
        co_return;
    }
    const auto stop = probeBarStopper(bar);
    // w takes no part in this drag; it is required as a sign that the fixture is complete.
    if (!fixture.x || !fixture.z || !fixture.w) {
        report.failEarly(
            fusedTag, "fused fixture did not render, itemViews=" + quotedTexts(storedOrder(*bar)),
            stop);
        co_return;
    }
    debug(std::string("FUSED-ORIGIN-1 fixture rendered: x isMemberContainer=") +
          truthText(fixture.x->reading().groupContainer) +
          " z isMemberContainer=" + truthText(fixture.z->reading().groupContainer));
    const auto release = releasePoint(*bar, *fixture.z);
    if (!release) {
        report.failEarly(fusedTag, "no rendered item to release past", stop);
        co_return;
    }
    // Taken before the drag, while x is still in its old place. It gives the start point, the size
    // of the expected rectangle and the position a wrong glide would start from.
    const auto slot = fixture.x->frame();
    const auto start = probeViewCentre(slot, probeBarIsVertical(*bar));
    // The item is grabbed at its centre, so its rectangle at the release is centred on the release
    // point.
    const auto expected = centredOn(*release, slot.size);
    const ItemIdentity group = fixture.x->identity();
    probeMotionRecords(*bar)->resetMoveDecisionCount(group);
    armGlides(*bar, group);
    debug("FUSED-ORIGIN-1 driving: start=(" + number(start.x) + ", " + number(start.y) +
          ") release=(" + number(release->x) + ", " + number(release->y) +
          ") preDragSlot=" + rectText(slot) + " expectedOrigin=" + rectText(expected));
    const std::vector<platform::Point> path = {start, *release};
    (void)co_await simulateBarDrag(bar, group.token, group.token, path, true, *run.executor);
    // This readback only feeds the log: it shows, for each group, the source and the placement
    // override left after the drop, and has no effect on the verdict.
    if (platform::debugLogEnabled()) {
        const std::vector<std::string> labels = {"w", "x", "y", "z"};
        for (const auto& label : labels) {
            const ItemIdentity identity{fusedGroupIdentity(label)};
            const auto source = inspection::itemSourceID(*bar, identity);
            if (!source) {
                debug("FUSED-ORIGIN-1 override readback " + label + ": resolved no sourceID");
                continue;
            }
            const auto stored =
                inspection::placementOverride(*bar, *source, identity, ContextKey{});
            debug("FUSED-ORIGIN-1 override readback " + label + ": sourceID=" + *source +
                  " stored=" + (stored ? toJson(*stored).dump() : std::string("nil")));
        }
    }
    co_await probePause(*run.executor, 500ms);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto order = quotedTexts(storedOrder(*bar));
    debug("FUSED-ORIGIN-1 order after one extra explicit refresh: " + order);

    // Read after the extra refresh, so a second glide caused by that refresh is counted too and
    // fails the leg.
    const auto glides = glidesOf(*bar, group);
    // The move count was reset before the drag, so the message shows whether any move was decided
    // for x although no glide was recorded.
    if (glides.empty()) {
        report.failEarly(fusedTag,
                         "no glide recorded for the dragged fused item, moveCount=" +
                             std::to_string(probeMotionRecords(*bar)->moveDecisionCount(group)) +
                             " order=" + order,
                         stop);
        co_return;
    }
    const auto from = glides.front().origin;
    // The offsets and the slot flag only explain the result in the detail text; the verdict comes
    // from fusedGlideStartsAtRelease. When there are several glides, the detail describes the
    // first.
    const auto glideStart = probeGlideStart(from, expected.origin, slot.origin);
    const double dx = glideStart.dx;
    const double dy = glideStart.dy;
    const bool atSlot = glideStart.atSlot;
    const bool passed = fusedGlideStartsAtRelease(glides, expected.origin);
    const std::string detail = "from=(" + number(from.x) + "," + number(from.y) + ") expected=(" +
                               number(expected.origin.x) + "," + number(expected.origin.y) +
                               ") preDragSlot=(" + number(slot.origin.x) + "," +
                               number(slot.origin.y) + ") delta=(" + number(dx) + "," + number(dy) +
                               ") glides=" + std::to_string(glides.size()) +
                               " startedAtPreDragSlot=" + truthText(atSlot) + " order=" + order;
    report.criterion(fusedTag, passed, detail);
    report.finishStoppingController(fusedTag, passed, detail, stop);
}

// Drags x by hand in steps so that its view can be given a stale frame in mid-drag, then drops it
// and compares two records of the same glide: the start that was decided and the start that was
// drawn.
platform::Task<void> rebuildLeg(ProbeRun run) {
    ProbeReport report(run.output);
    auto& executor = *run.executor;
    const auto fixture = co_await buildFixture(run.executor);
    const auto& bar = fixture.bar;
    if (!bar) {
        report.failEarly(rebuildTag, "fused fixture did not render");
        co_return;
    }
    const auto stop = probeBarStopper(bar);
    // x must have a source, because ProbeBarDrag::enter yields no drag without one and the steps
    // below use the drag directly.
    const auto source =
        fixture.x ? inspection::itemSourceID(*bar, fixture.x->identity()) : std::nullopt;
    if (!fixture.x || !fixture.z || !source) {
        report.failEarly(rebuildTag, "fused fixture did not render", stop);
        co_return;
    }
    const auto slot = fixture.x->frame();
    const auto start = probeViewCentre(slot, probeBarIsVertical(*bar));
    const auto release = releasePoint(*bar, *fixture.z);
    if (!release) {
        report.failEarly(rebuildTag, "no rendered item to release past", stop);
        co_return;
    }
    const ItemIdentity group = fixture.x->identity();
    auto drag = ProbeBarDrag::enter(bar, group.token, start);
    co_await probePause(executor, 150ms);
    drag->move(*release);
    co_await probePause(executor, 150ms);
    // The stale frame means something only while x is hidden as the dragged item. If it is not,
    // the drag is closed with an exit and an end, without a drop, before the failure is reported.
    if (!fixture.x->isHidden()) {
        drag->exit();
        drag->end(*release);
        report.failEarly(rebuildTag, "x never suppressed as the dragged item", stop);
        co_return;
    }
    // A rebuilt view starts from no frame at all; the glide must not start from it.
    const platform::Rect stale{};
    // Has to happen between the enter and the drop, so that the drop finds a view whose frame no
    // longer tells where the item was.
    if (!staging::placeItemViewAsRebuilt(*bar, group.token, stale)) {
        drag->exit();
        drag->end(*release);
        report.failEarly(rebuildTag, "x has no view to go stale", stop);
        co_return;
    }
    co_await probePause(executor, 150ms);
    // Armed after the stale frame is in place and before the last move, so glides from the earlier
    // steps are left out.
    armGlides(*bar, group);
    // Repeats the release point so that the bar handles a move with the rebuilt view before the
    // drop arrives.
    drag->move(*release);
    co_await probePause(executor, 150ms);
    (void)drag->drop(*release);
    drag->end(*release);
    co_await probePause(executor, 250ms);

    const auto glides = glidesOf(*bar, group);
    // The decided start comes from the watched list and the drawn one from a separate record;
    // either can be missing, and the verdict then fails.
    const auto decided = glides.empty() ? std::nullopt : std::optional(glides.front());
    const auto physical = probeMotionRecords(*bar)->glideStartFrame(group);
    // The stale origin is (0, 0), so the drawn coordinates can be compared with the tolerance
    // directly. The flag goes into the detail text only, as does the expected rectangle;
    // rebuildGlideDrawnFromDecided makes its own comparison.
    const bool matchesStale = physical && std::abs(physical->origin.x) <= drawnTolerance &&
                              std::abs(physical->origin.y) <= drawnTolerance;
    const bool passed = rebuildGlideDrawnFromDecided(decided, physical, stale);
    const std::string detail =
        "decidedFrom=" + rectText(decided) + " physicalFrom=" + rectText(physical) +
        " expected=" + rectText(centredOn(*release, slot.size)) + " staleFrame=" + rectText(stale) +
        " physicalMatchesStale=" + truthText(matchesStale);
    report.criterion(rebuildTag, passed, detail);
    report.finishStoppingController(rebuildTag, passed, detail, stop);
}

// Performs the drag with posted pointer events instead of calls on the drop target. It therefore
// has to raise the panel, map bar points to display points and confirm that the pointer really
// travelled before it judges the glide.
platform::Task<void> realLeg(ProbeRun run) {
    ProbeReport report(run.output);
    auto* poster = run.desktop.pointerEvents.get();
    const auto threaded = poster ? poster->threadedPoster() : nullptr;
    // Permission to go onscreen, an X server and a threaded poster are all required. The refusal
    // comes before the fixture is built, so there is no controller to stop.
    if (!probeAllowsOnscreen(run.launch) || !platform::applicationDrawsOnXServer() || !threaded) {
        report.refuseOffscreen(realTag, realGestureUnmeasuredReason);
        co_return;
    }
    const auto fixture = co_await buildFixture(run.executor);
    const auto& bar = fixture.bar;
    if (!bar) {
        report.failEarly(realFinalTag, "fused fixture did not render");
        co_return;
    }
    const auto stop = probeBarStopper(bar);
    driving::raisePanel(*bar);
    const auto screens = ProbeBarStage::program().screens;
    if (const auto all = screens->screens(); !all.empty()) {
        // Sends the pointer to the middle of the first screen before the gesture. The height is
        // counted from the frame's far edge: for a frame from 200 to 1200 that is 1200 less 700,
        // or 500.
        const auto frame = all.front().frame;
        (void)threaded->post(platform::PostedPointerEvent::moved,
                             {frame.midX(), frame.maxY() - frame.midY()});
    }
    co_await probePause(*run.executor, 1500ms);
    // The callback does nothing because only the answer matters: whether x has a container view,
    // which the mapping to display points needs later.
    const bool contained =
        fixture.x && inspection::readItemContainerView(*bar, fixture.x->identity().token,
                                                       [](const platform::View&) {});
    if (!fixture.x || !fixture.z || !fixture.w || !contained) {
        report.failEarly(realFinalTag, "fused fixture did not render", stop);
        co_return;
    }
    debug(std::string("FUSED-ORIGIN-REAL-1 fixture rendered: x isMemberContainer=") +
          truthText(fixture.x->reading().groupContainer));
    const bool side = inspection::barEdge(*bar).orientation == Orientation::vertical;
    const auto slot = fixture.x->frame();
    const auto zFrame = fixture.z->frame();
    // The grab is deliberately off centre, so a glide that ignored the grab point would start 10
    // points away from the expected place. A slot from 100 to 140 is grabbed at 130.
    const auto start =
        probeAxisPoint(inspection::mainAxisMin(*bar, slot) +
                           0.5 * inspection::mainAxisLength(*bar, slot) + fusedOriginGrabOffset,
                       side ? slot.midX() : slot.midY(), probeBarIsVertical(*bar));
    // Into the gap after z, past every group between x and z: w where the bar keeps the
    // windows' order, whatever follows z where it does not.
    const double zEnd =
        inspection::mainAxisMin(*bar, zFrame) + inspection::mainAxisLength(*bar, zFrame);
    const auto after = viewAfter(*bar, fixture.z->identity().token);
    // With z ending at 300 and the next view starting at 308, the release is at 304. When nothing
    // follows z, the gap is taken as 20 points and the release is at 310.
    const double gapEnd =
        after ? inspection::mainAxisMin(*bar, after->frame()) : zEnd + 2 * releaseGapFallback;
    const auto release = probeAxisPoint((zEnd + gapEnd) / 2, side ? zFrame.midX() : zFrame.midY(),
                                        probeBarIsVertical(*bar));
    std::optional<BarDisplayPoint> mappedStart;
    std::optional<BarDisplayPoint> mappedRelease;
    // The container is handed over only for the length of the callback, so both points are mapped
    // inside it and copied out. If the callback does not run, they stay empty and the leg stops
    // below.
    inspection::readItemContainerView(
        *bar, fixture.x->identity().token, [&](const platform::View& container) {
            mappedStart = pixelAlignedBarPoint(container, start, *screens);
            mappedRelease = pixelAlignedBarPoint(container, release, *screens);
        });
    if (!mappedStart || !mappedRelease) {
        report.failEarly(realFinalTag, "could not map to display space", stop);
        co_return;
    }
    const ItemIdentity group = fixture.x->identity();
    // Armed just before the gesture, so nothing recorded while the fixture settled is counted.
    armGlides(*bar, group);
    // Measured along the bar's main axis, so a side bar's gesture is measured where it travels.
    const auto delivery = co_await deliverPointerDrag(
        threaded, mappedStart->display, mappedRelease->display, quickDragTiming(), side);
    co_await probePause(*run.executor, 1200ms);
    const double planned = delivery.planned;
    const double travelled = delivery.travelled;
    // Checked before the glides, because a pointer that fell short did not reach the release
    // point, and its glide would say nothing about the bar.
    if (gestureUnderDelivered(planned, travelled)) {
        report.failEarly(realFinalTag, underDeliveredDetail(number(travelled), number(planned)),
                         stop);
        co_return;
    }
    const auto order = quotedTexts(storedOrder(*bar));
    const auto glides = glidesOf(*bar, group);
    // The pixel-aligned bar points are used from here on instead of the computed ones, since those
    // are the places the pointer was really sent to.
    const auto grab = mappedStart->bar;
    const auto let = mappedRelease->bar;
    // The item keeps its offset from the pointer: with the slot at 100, a grab at 130 and a
    // release at 304, the expected origin is 304 less 30, or 274.
    const platform::Rect expected{
        {let.x - (grab.x - slot.origin.x), let.y - (grab.y - slot.origin.y)}, slot.size};
    if (glides.empty()) {
        report.failEarly(realFinalTag,
                         "reordered but no glide recorded, order=" + order +
                             " glides=0 expectedRelease=" + rectText(expected) +
                             " preDragSlot=" + rectText(slot),
                         stop);
        co_return;
    }
    const auto from = glides.front();
    const auto glideStart = probeGlideStart(from.origin, expected.origin, slot.origin);
    const double dx = glideStart.dx;
    const double dy = glideStart.dy;
    const bool atSlot = glideStart.atSlot;
    // Requires a single glide as well as the right start, so a correct first glide followed by a
    // second one still fails.
    const bool passed = fusedGlideStartsAtRelease(glides, expected.origin);
    const std::string detail = "from=" + rectText(from) + " release=" + rectText(expected) +
                               " preDragSlot=" + rectText(slot) + " delta=(" + number(dx) + "," +
                               number(dy) + ") glides=" + std::to_string(glides.size()) +
                               " delivered=" + number(travelled) +
                               "pt startedAtPreDragSlot=" + truthText(atSlot) + " order=" + order;
    report.criterion(realFinalTag, passed, detail);
    report.finishStoppingController(realFinalTag, passed, detail, stop);
}

} // namespace

// Windows of one call share an owner, which is what grouping fuses them by, while the index keeps
// their identities apart: "x" with a count of 2 gives "probe.fused.x.1" and "probe.fused.x.2". A
// count below one still makes one window.
std::vector<WindowInfo> makeFusedProbeWindows(const std::string& name, const std::string& title,
                                              int count) {
    std::vector<WindowInfo> windows;
    for (int index = 1; index <= std::max(count, 1); ++index) {
        WindowInfo window;
        window.identity = ItemIdentity{"probe.fused." + name + "." + std::to_string(index)};
        window.ownerBundleID = "app.vorlane.probe.fused." + name;
        window.title = title + " " + std::to_string(index);
        windows.push_back(std::move(window));
    }
    return windows;
}

// Each application has at least two windows. The order matters to the legs: y lies between x and
// z, so a drag past z crosses another group, and w comes after z.
std::vector<WindowInfo> fusedProbeRecords() {
    std::vector<WindowInfo> records;
    for (const auto& [name, title, count] : {std::tuple{"x", "X", 2}, std::tuple{"y", "Y", 3},
                                             std::tuple{"z", "Z", 4}, std::tuple{"w", "W", 5}}) {
        const auto windows = makeFusedProbeWindows(name, title, count);
        records.insert(records.end(), windows.begin(), windows.end());
    }
    return records;
}

// The part after "group:app:" must equal the owner that makeFusedProbeWindows assigns; if the two
// drift apart, the fixture finds none of its groups.
std::string fusedGroupIdentity(const std::string& name) {
    return "group:app:app.vorlane.probe.fused." + name;
}

platform::Task<std::shared_ptr<BarController>>
makeFusedProbeBarController(std::shared_ptr<DragProbeWindowService> windows,
                            std::shared_ptr<DragProbeSpaceService> spaces,
                            platform::Executor* executor) {
    auto bar = co_await makeProbeBarController(std::move(windows), std::move(spaces), false);
    // A controller that did not come up is passed on as null, and the callers report it.
    if (!bar) {
        co_return bar;
    }
    // The fixture bar starts with grouping off; this one fuses each application's windows.
    driving::setGrouping(*bar, true);
    // The pause and the refresh come after grouping is switched on, so the caller looks for group
    // views on a bar that has taken the change in.
    co_await probePause(*executor, 300ms);
    co_await refreshProbeBarUnlessDragging(bar);
    co_return bar;
}

// Takes an optional so that a missing glide start can be printed in a report as "none".
std::string rectText(const std::optional<platform::Rect>& rect) {
    if (!rect) {
        return "none";
    }
    return "(" + number(rect->origin.x) + ", " + number(rect->origin.y) + ", " +
           number(rect->size.width) + ", " + number(rect->size.height) + ")";
}

// The count is tested first, which also keeps an empty list from being read. The release point is
// passed as the slot too, because only the comparison with the expected point is used here.
bool fusedGlideStartsAtRelease(const std::vector<platform::Rect>& glides,
                               platform::Point expected) {
    return glides.size() == 1 &&
           probeGlideStart(glides.front().origin, expected, expected).atExpected;
}

bool rebuildGlideDrawnFromDecided(const std::optional<platform::Rect>& decided,
                                  const std::optional<platform::Rect>& physical,
                                  const platform::Rect& stale) {
    // A missing record is a failure, not a pass: without both starts there is nothing to compare.
    if (!decided || !physical) {
        return false;
    }
    // The distance is judged on each axis separately, and a difference of exactly 2 still counts
    // as near.
    const auto near = [](platform::Point a, platform::Point b) {
        return std::abs(a.x - b.x) <= drawnTolerance && std::abs(a.y - b.y) <= drawnTolerance;
    };
    // With the stale origin at (0, 0), a decided start of (180, 40) and a drawn one of (181, 39)
    // pass. A decided start of (1, 1) fails even when drawn exactly there, because it cannot be
    // told from the stale frame.
    return near(physical->origin, decided->origin) && !near(physical->origin, stale.origin);
}

// Only "REAL" and "REBUILD" are matched; an unset frame or any other text runs the simulated leg.
// Each leg takes the run by value, so the detached task keeps its own copy.
void runDragFusedOriginProbe(const ProbeRun& probe) {
    const std::string frame = probe.frame.value_or("1");
    if (frame == "REAL") {
        platform::spawn(*probe.executor, &realLeg, probe).detach();
    } else if (frame == "REBUILD") {
        platform::spawn(*probe.executor, &rebuildLeg, probe).detach();
    } else {
        platform::spawn(*probe.executor, &fusedLeg, probe).detach();
    }
}

} // namespace vorlane::probes
