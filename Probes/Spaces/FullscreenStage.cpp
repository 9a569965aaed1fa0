// The stage commands: one act on the live desktop per launch.
#include "Probes/Spaces/FullscreenStage.h"

#include "Hosting/Services/Grants.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/World/WorldModel.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Desktop/PointerEvents.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/X11/X11PointerWarp.h"
#include "Probes/ApplicationVerbs/DesktopActivationStage.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Support/WindowControlProbeSupport.h"
#include "Probes/Support/WindowProbeSupport.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <system_error>
#include <utility>

namespace vorlane::probes {

// Carries out one act on the running desktop and closes the report with a line and a status.
// runFullscreenStage chooses the act by mode. The pointer acts and the dump run to their end
// inside that call, while a switch becomes a detached task because it has to wait for desktops to
// show. Each act gets a StageContext of its own, and the two acts that need the desktop service
// build a StageWorld from it, whose model knows nothing until a tick. Missing input ends an act
// before it touches the pointer or switches a desktop.
std::optional<double> parseStageCoordinate(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* first = text->data();
    const char* last = first + text->size();
    // from_chars reads the C locale's forms only and takes no leading blank or plus sign.
    const auto [end, error] = std::from_chars(first, last, value);
    // Three ways to fail: "1e999" is out of range and sets the error, "12px" stops at the p so end
    // falls short of last, and "inf" or "nan" parse without error and are caught only by the
    // finite test.
    if (error != std::errc() || end != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// With no precision given, to_chars writes the shortest digits that read back as the same double:
// 12.25 gives "12.25", while 500 gives "500", which has no point and becomes "500.0". The buffer
// is sized for the fixed form of extreme values, since the largest double alone has 309 digits
// before the point.
std::string stageCoordinateText(double value) {
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::to_string(value);
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration switchWait = std::chrono::seconds(stageSwitchSeconds);
constexpr platform::Duration settlePause = std::chrono::milliseconds(stageSettleMilliseconds);

// Everything an act needs, held by value so that the switch task can keep it after
// runFullscreenStage has returned. The executor alone is borrowed and has to outlive the act.
struct StageContext {
    LiveDesktop live;
    platform::Executor* executor = nullptr;
    ProbeOutput output;
    ProbeLaunch launch;
    std::string tag;
};

// One window enumeration and one Space enumeration are made per act; stageWorld hands the same two
// to the refresh and to the Space service.
StageContext stageContext(const ProbeRun& run) {
    LiveDesktop live{run.desktop, std::make_shared<WindowEnumeration>(run.desktop),
                     std::make_shared<SpaceEnumeration>(run.desktop.spaces)};
    return StageContext{std::move(live), run.executor, run.output, run.launch, run.tag};
}

struct StageWorld {
    std::shared_ptr<WorldModel> model;
    std::shared_ptr<WorldRefresh> refresh;
    std::shared_ptr<LiveSpaceService> spaces;
};

// The refresh and the Space service share one new model, so what a tick brings in is what the
// service works from. The executor is dereferenced here and must not be null.
StageWorld stageWorld(const StageContext& context) {
    auto model = std::make_shared<WorldModel>();
    auto refresh = WorldRefresh::create(
        model,
        WorldRefreshServices{context.live.desktop, context.live.windows, context.live.spaces},
        *context.executor);
    auto spaces = LiveSpaceService::create(std::make_shared<LiveGrantReader>(), model, context.live,
                                           *context.executor);
    return StageWorld{std::move(model), std::move(refresh), std::move(spaces)};
}

// Refreshes the model once, at the executor's wall time. The acts call it at the moments whose
// state they want the model to hold.
void tick(const StageContext& context, const StageWorld& world) {
    world.refresh->refreshTick(context.executor->wallNow());
}

// The caller lets in only "clickat", "rightclickat" and "moveto", so whatever passes the two click
// branches is a move. Both coordinates have to parse before anything is posted.
void pointerAct(const StageContext& context, ProbeReport& report, const std::string& mode) {
    const bool move = mode == "moveto";
    const std::string_view xName = move ? "VORLANE_MOVE_X" : "VORLANE_CLICK_X";
    const std::string_view yName = move ? "VORLANE_MOVE_Y" : "VORLANE_CLICK_Y";
    const auto x = parseStageCoordinate(context.launch.variable(xName));
    const auto y = parseStageCoordinate(context.launch.variable(yName));
    if (!x || !y) {
        report.endWith(
            move ? "STAGE: VORLANE_MOVE_X/Y missing" : "STAGE: VORLANE_CLICK_X/Y missing", 1);
        return;
    }
    const std::string point = stageCoordinateText(*x) + "," + stageCoordinateText(*y);
    if (mode == "clickat") {
        WindowControlProbeSupport::postLeftClick(context.live, *x, *y);
        report.endWith("STAGE: clicked " + point, 0);
        return;
    }
    if (mode == "rightclickat") {
        WindowControlProbeSupport::postRightClick(context.live, *x, *y);
        report.endWith("STAGE: right-clicked " + point, 0);
        return;
    }
    // A warp alone moves the pointer without telling anyone; the one move event after it is
    // what a window under the point reacts to, as it would to the user's hand.
    const auto warp = platform::x11::X11PointerWarp::open();
    const auto& poster = context.live.desktop.pointerEvents;
    // Both halves of a move are checked before the first is done, so a desktop lacking either one
    // leaves the pointer where it was.
    if (!warp || !poster) {
        report.endWith("STAGE: no pointer to move on this desktop", 1);
        return;
    }
    warp->warpPointer(platform::Point{*x, *y});
    // The warp has already happened by now: a failed post ends with status 1 although the pointer
    // stands at the new point.
    if (!poster->post(platform::PostedPointerEvent::moved, platform::Point{*x, *y})) {
        report.endWith("STAGE: the move event could not be posted", 1);
        return;
    }
    report.endWith("STAGE: moved " + point, 0);
}

// An id that is not in the list answers false, the same as an ordinary desktop, so stageSwitch
// makes its seeding visit for it too.
bool listsFullscreenSpace(const LiveDesktop& live, const std::string& id) {
    for (const auto& entry : WindowProbeSupport::orderedSpaceEntries(live)) {
        if (entry.id == id) {
            return entry.isFullscreen;
        }
    }
    return false;
}

// Visits the target and comes back, then makes the switch that is judged. Its three waits of up to
// 10 s and two pauses of 0.5 s can add up to 31 s, which a driver's own time limit has to allow
// for.
platform::Task<void> stageSwitch(StageContext context) {
    ProbeReport report(context.output);
    const auto target = context.launch.variable("VORLANE_STAGE_SPACE");
    if (!target) {
        report.endWith("STAGE: VORLANE_STAGE_SPACE missing", 1);
        co_return;
    }
    // The seeding visit returns to this desktop, so without it there is nowhere to start the
    // judged switch from.
    const auto start = WindowProbeSupport::currentSpaceID(context.live);
    if (!start) {
        report.endWith("STAGE: no current space", 1);
        co_return;
    }
    auto& executor = *context.executor;
    const auto world = stageWorld(context);
    // A target that is already current needs no visit, and a full-screen one is switched to
    // without being seeded.
    if (*target != *start && !listsFullscreenSpace(context.live, *target)) {
        // The visit leaves the world model knowing which window was last active there, as a
        // user's own earlier visit would have.
        co_await world.spaces->requestSwitch(*target);
        (void)co_await waitForDesktop(context.live, *target, switchWait, executor);
        co_await probePause(executor, settlePause);
        // This tick has to run while the target is showing; after the switch back it would record
        // the start desktop instead.
        tick(context, world);
        report.fact("STAGE: seeded lastActiveWindow history at " + *target);
        co_await world.spaces->requestSwitch(*start);
        (void)co_await waitForDesktop(context.live, *start, switchWait, executor);
        co_await probePause(executor, settlePause);
    }
    // Brings the model up to date with the start desktop before the service is asked for the
    // judged switch. When no visit was made, this is the model's first refresh.
    tick(context, world);
    co_await world.spaces->requestSwitch(*target);
    const auto landed = co_await waitForDesktop(context.live, *target, switchWait, executor);
    // Only this last wait decides the status; the results of the seeding visit's waits are
    // dropped. Ending on any other desktop reads landed=false and gives status 1.
    const bool reached = landed == *target;
    report.endWith("STAGE: switch to " + *target + " landed=" + truthText(reached),
                   reached ? 0 : 1);
}

void stageDump(const StageContext& context, ProbeReport& report) {
    const auto world = stageWorld(context);
    // The model is new, so the service has to be given one refresh before it is asked for
    // anything.
    tick(context, world);
    // The raw id is read straight from the desktop and the effective one comes from the Space
    // service, so a difference between the two shows on one line.
    report.fact(
        "current raw: " + optionalDescription(WindowProbeSupport::currentSpaceID(context.live)) +
        " effective: " + optionalDescription(world.spaces->currentSpace()));
    // The full-screen windows come before the desktops, so a driver reads the dump's end as the
    // line it always has.
    for (const auto& window : world.spaces->fullscreenWindows()) {
        report.fact("fullscreen: " + window.window.identity.token +
                    " title=" + window.window.title + " space=" + window.spaceID +
                    " home=" + window.homeSpaceID);
    }
    report.endWith("ordered: " + listDescription(world.spaces->orderedSpaces()), 0);
}

} // namespace

// An unset variable equals none of the names and ends as an unknown mode with status 1. The mode
// is dereferenced only after it has matched a name, when it is sure to hold a value.
void runFullscreenStage(const ProbeRun& run) {
    platform::assertMainThread("runFullscreenStage");
    const auto mode = run.launch.variable(fullscreenStageVariable);
    ProbeReport report(run.output);
    if (mode == "enter" || mode == "exit") {
        report.finishUnmeasured(run.tag, noFullscreenSpaceStageReason);
        return;
    }
    if (mode == "clickat" || mode == "rightclickat" || mode == "moveto") {
        pointerAct(stageContext(run), report, *mode);
        return;
    }
    if (mode == "switch") {
        // The task outlives this call, so it gets its own context and makes its own report; the
        // one above stays unused on this path.
        platform::spawn(*run.executor, &stageSwitch, stageContext(run)).detach();
        return;
    }
    if (mode == "dump") {
        stageDump(stageContext(run), report);
        return;
    }
    report.endWith("STAGE: unknown mode", 1);
}

} // namespace vorlane::probes
