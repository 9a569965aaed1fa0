// The hover commit count probe: its selection, fixture bar and two drag legs.
#include "Probes/Layout/HoverCommitCountProbe.h"

#include "Hosting/Interaction/DropGapPreview.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeDriving.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Composition/DragDraft.h"
#include "Vorlane/Drag/DragSession.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace vorlane::probes {

namespace HoverCommitCountProbe {

// The match is exact: an unset variable and a value outside the known list both give none.
std::optional<std::string> requestedValue(const ProbeLaunch& launch) {
    auto value = launch.variable(hoverCommitVariable);
    if (!value || std::find(hoverCommitValues.begin(), hoverCommitValues.end(), *value) ==
                      hoverCommitValues.end()) {
        return std::nullopt;
    }
    return value;
}

// Order and count matter to the legs: the shift leg hovers over index 1, while the draft leg drags
// index 0 to index 2.
std::vector<WindowInfo> fixtureWindows() {
    return {makeDragProbeWindow("a", "A"), makeDragProbeWindow("b", "B"),
            makeDragProbeWindow("c", "C")};
}

// The service and the space are built from the same list, which is moved into the result only
// after both have been made. The controller can be null, and each leg checks it before use.
platform::Task<FixtureBar> makeFixtureBar(ProbeBarStage stage) {
    auto windows = fixtureWindows();
    auto service = probeWindowsOf(windows);
    auto spaces = probeSpaceOf("probe.space", windows);
    auto controller = co_await makeProbeBarController(service, spaces, false, stage);
    co_return FixtureBar{std::move(controller), std::move(windows)};
}

// A leg that does not measure the draft leaves that field empty, and value_or(true) then drops the
// condition. Settle commits must be above zero because a drag the bar ignored would also show a
// still sweep. For example, 2 settle commits, 0 sweep commits, still geometry and no draft field
// pass; with 0 settle commits the same reading fails.
bool legPasses(const LegReading& reading) {
    return reading.sweepCommits == 0 && reading.geometryStill &&
           reading.draftInstalled.value_or(true) && reading.settleCommits > 0;
}

std::string legDetail(const LegReading& reading) {
    std::string detail = "sweep=" + std::to_string(sweepLength) +
                         " sweepCommits=" + std::to_string(reading.sweepCommits) +
                         " settleCommits=" + std::to_string(reading.settleCommits) +
                         " geometryStill=" + truthText(reading.geometryStill);
    if (reading.draftInstalled) {
        detail += " draftInstalled=" + truthText(*reading.draftInstalled);
    }
    return detail + " placed=" + std::to_string(reading.placed);
}

// Keeps the order of the windows and compares whole tokens. If only the second window's token is
// absent from the drawn list, the result holds that one token; it is empty when all were drawn.
std::vector<std::string> undrawnFixtures(const std::vector<WindowInfo>& windows,
                                         const std::vector<std::string>& drawn) {
    std::vector<std::string> missing;
    for (const auto& window : windows) {
        if (std::find(drawn.begin(), drawn.end(), window.identity.token) == drawn.end()) {
            missing.push_back(window.identity.token);
        }
    }
    return missing;
}

} // namespace HoverCommitCountProbe

namespace {

// Waited after the enter, the first move and each sweep step, so a hover lasts at least (2 +
// sweepLength) times 150 ms. A sweep of ten steps would take 1800 ms.
constexpr auto callbackPause = std::chrono::milliseconds(150);
// The create dwell the draft leg writes: long past the group-membership extension's cap, so the
// drag held over the last item never forms a group while it hovers.
constexpr std::string_view longCreateDwell = "600";

// The drop-gap layout of the drag machine's session; none without a session.
std::optional<DropGapPreview::Layout> gapLayoutOf(const BarController& bar) {
    // Two things can be absent: the bar's drag session, and the session inside its machine. Both
    // must be checked before the layout is reached.
    const auto session = probeDragSession(bar);
    if (!session || !session->machine.session) {
        return std::nullopt;
    }
    return session->machine.session->layout;
}

// None has two causes here: no drag session, or a session that holds no draft.
std::optional<DragDraft> draftOf(const BarController& bar) {
    const auto session = probeDragSession(bar);
    return session ? session->draft : std::nullopt;
}

inspection::PlacedFrames placedFramesOf(const BarController& bar) {
    return inspection::placedFrames(bar);
}

void layOutContent(BarController& bar) {
    driving::layOutContent(bar);
}

// Works in main and cross coordinates and lets probeAxisPoint turn them back into a point, so the
// same code serves vertical and horizontal bars.
platform::Point itemCentre(const BarController& bar, const platform::Rect& frame) {
    const auto span = probeBarSpan(bar, frame);
    return probeAxisPoint(span.mainCentre(), span.crossMid, probeBarIsVertical(bar));
}

// Differs from itemCentre only along the main axis, where it takes the far end of the frame.
platform::Point itemMainEnd(const BarController& bar, const platform::Rect& frame) {
    const auto span = probeBarSpan(bar, frame);
    return probeAxisPoint(span.mainEnd(), span.crossMid, probeBarIsVertical(bar));
}

// The enter, the first move and the still sweep of one drag, all at the callbacks of the bar's
// drop target, each followed by a pause so the bar's own passes run between them.
struct HoverDrag {
    // The shift leg fills only the files and the draft leg only the items, so each drag carries
    // one kind of content.
    std::vector<std::string> files;
    std::vector<DroppedItemRef> items;
};

// The callback's answer is dropped on purpose, since the legs judge the drag by the state read
// back from the bar.
void sendEnter(BarController& bar, const HoverDrag& drag, platform::Point point) {
    (void)driving::dragEnter(bar, {drag.files, drag.items, {}}, point);
}

void sendMove(BarController& bar, const HoverDrag& drag, platform::Point point) {
    (void)driving::dragMove(bar, {drag.files, drag.items, {}}, point);
}

// The exit goes first, then the end, at the point where the drag was last held.
void sendExitAndEnd(BarController& bar, platform::Point point) {
    driving::dragExit(bar);
    driving::dragEnd(bar, point);
}

// One criterion line per condition of the verdict, ahead of the verdict line.
void reportReading(ProbeReport& report, const HoverCommitCountProbe::LegReading& reading) {
    // These conditions mirror legPasses. A condition added to one must be added to the other, or
    // the criterion lines and the verdict can disagree.
    report.criterion("hover-commit-settles", reading.settleCommits > 0,
                     "settleCommits=" + std::to_string(reading.settleCommits));
    report.criterion("hover-commit-still-sweep", reading.sweepCommits == 0,
                     "sweepCommits=" + std::to_string(reading.sweepCommits));
    report.criterion("hover-commit-geometry-still", reading.geometryStill);
    if (reading.draftInstalled) {
        report.criterion("hover-commit-draft-installed", *reading.draftInstalled);
    }
}

// A drag that enters at `enter`, moves to `at` and then holds still there for the sweep: the
// commits of the state `read` gives while it settles and while it is still, whether the placed
// frames held through the sweep, and the state after the last still move.
template <typename State> struct StillHover {
    HoverCommitCountProbe::LegReading reading;
    std::optional<State> last;
};

// The bar and the drag are held by value across the pauses, while the executor is a reference and
// must outlive the task. The reader is a plain function pointer, so it has no captures whose
// lifetime matters.
template <typename State>
platform::Task<StillHover<State>> hoverStill(std::shared_ptr<BarController> bar, HoverDrag drag,
                                             platform::Point enter, platform::Point at,
                                             platform::Executor& executor,
                                             std::optional<State> (*read)(const BarController&)) {
    HoverCommitCountProbe::CommitTally<State> tally;
    // Sampled before the enter, so that a change made by the enter itself can count towards
    // settling.
    const auto beforeEnter = read(*bar);
    sendEnter(*bar, drag, enter);
    co_await probePause(executor, callbackPause);
    const auto afterEnter = read(*bar);
    sendMove(*bar, drag, at);
    co_await probePause(executor, callbackPause);
    // The three samples go in the order they were taken: before the enter, after it, and after the
    // first move.
    tally.settle(beforeEnter, afterEnter, read(*bar));
    // Taken only once the drag has settled, so frames shifted by the enter or the first move do
    // not count against the sweep.
    const auto placedBefore = placedFramesOf(*bar);
    StillHover<State> result;
    // Starts from the tally's latest state, so the result is defined even if the sweep had no
    // steps.
    result.last = tally.previous;
    for (int step = 0; step < HoverCommitCountProbe::sweepLength; ++step) {
        // Repeats the same point each time, so a state change during the sweep cannot come from
        // pointer movement.
        sendMove(*bar, drag, at);
        co_await probePause(executor, callbackPause);
        result.last = read(*bar);
        tally.sweep(result.last);
    }
    const auto placedAfter = placedFramesOf(*bar);
    result.reading.settleCommits = tally.settleCommits;
    result.reading.sweepCommits = tally.sweepCommits;
    result.reading.geometryStill = placedBefore == placedAfter;
    result.reading.placed = placedAfter.size();
    co_return result;
}

// The order matters: the bar is refreshed and laid out before the item view is looked up, because
// the hover point is computed from that view's frame.
platform::Task<void> runShift(ProbeRun run) {
    platform::assertMainThread("HoverCommitCountProbe.runShift");
    ProbeReport report(run.output);
    const std::string tag(hoverCommitShiftLeg);
    const auto fixture = co_await HoverCommitCountProbe::makeFixtureBar();
    if (!fixture.controller) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    const auto bar = fixture.controller;
    co_await refreshProbeBarUnlessDragging(bar);
    layOutContent(*bar);
    // Looks up the middle of the three fixture windows, which has a neighbour on each side.
    const auto target = probeFirstItemView(*bar, fixture.windows[1].identity.token);
    if (!target) {
        finishDragProbe(report, run.output, tag, false, "fixture did not render", bar);
        co_return;
    }
    const auto point = itemCentre(*bar, target->frame());
    const HoverDrag drag{{std::string(HoverCommitCountProbe::hoverFileURL)}, {}};

    // Enter and move use the same point, so the whole hover stays over the centre of one item.
    const auto still = co_await hoverStill<DropGapPreview::Layout>(bar, drag, point, point,
                                                                   *run.executor, gapLayoutOf);
    // Sent after hoverStill has returned, so the commits caused by ending the drag stay out of the
    // reading.
    sendExitAndEnd(*bar, point);

    const auto& reading = still.reading;
    reportReading(report, reading);
    finishDragProbe(report, run.output, tag, HoverCommitCountProbe::legPasses(reading),
                    HoverCommitCountProbe::legDetail(reading), bar);
}

// Drags the first item to the far end of the last one. Unlike the shift leg, it also requires that
// a draft is still there when the sweep ends.
platform::Task<void> runDraft(ProbeRun run) {
    platform::assertMainThread("HoverCommitCountProbe.runDraft");
    ProbeReport report(run.output);
    const std::string tag(hoverCommitDraftLeg);
    const auto fixture = co_await HoverCommitCountProbe::makeFixtureBar();
    if (!fixture.controller) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    const auto bar = fixture.controller;
    // Written before the refresh and the drag, so the long dwell is stored before any hover
    // begins.
    co_await writeGroupCreateDwellSetting(bar, std::string(longCreateDwell));
    co_await refreshProbeBarUnlessDragging(bar);
    layOutContent(*bar);
    const auto first = probeFirstItemView(*bar, fixture.windows[0].identity.token);
    const auto last = probeFirstItemView(*bar, fixture.windows[2].identity.token);
    if (!first || !last) {
        finishDragProbe(report, run.output, tag, false, "fixture did not render", bar);
        co_return;
    }
    const auto start = itemCentre(*bar, first->frame());
    const auto farEnd = itemMainEnd(*bar, last->frame());
    // The token is taken from the view found on the bar, and the source id, the reference and the
    // anchor all build on it.
    const std::string dragged = first->identity().token;
    const auto sourceID = probeSourceID(*bar, dragged);
    if (!sourceID) {
        finishDragProbe(report, run.output, tag, false, "fixture item carries no source id", bar);
        co_return;
    }
    const DroppedItemRef reference{*sourceID, ItemIdentity{dragged}};
    ProbeDragDriver driver(bar, reference);
    // The anchor and image size must be set before hoverStill sends the enter, and are cleared
    // again only after the drag has ended.
    driver.setAnchor(dragged);
    driver.setImageSize(first->frame().size);
    const HoverDrag drag{{}, {reference}};

    auto still = co_await hoverStill<DragDraft>(bar, drag, start, farEnd, *run.executor, draftOf);
    sendExitAndEnd(*bar, farEnd);
    driver.setAnchor(std::nullopt);
    driver.setImageSize(std::nullopt);
    // Gives the bar time to run its passes after the drag ends and the driver is cleared, before
    // the probe finishes.
    co_await probePause(*run.executor, callbackPause);

    auto& reading = still.reading;
    // Judged on the last sweep step, so a draft that appeared and then vanished counts as not
    // installed. It must be set before the two uses below, because an empty field would skip the
    // condition in both the criteria and the verdict.
    reading.draftInstalled = still.last.has_value();
    reportReading(report, reading);
    finishDragProbe(report, run.output, tag, HoverCommitCountProbe::legPasses(reading),
                    HoverCommitCountProbe::legDetail(reading), bar);
}

} // namespace

// Detached because nothing awaits the leg; runShift reports its own outcome.
void runHoverCommitShiftLeg(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runShift, probe).detach();
}

// The run is passed as an argument rather than captured, and runDraft takes it by value, so the
// coroutine keeps its own copy.
void runHoverCommitDraftLeg(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runDraft, probe).detach();
}

} // namespace vorlane::probes
