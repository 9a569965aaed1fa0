// The focus live apply probe.
#include "Probes/Focus/FocusLiveApplyProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Focus/FocusHelperApplications.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/SettingsStateReadings.h"
#include "Probes/Seam/StoreDriving.h"
#include "Probes/Support/WindowControlProbeSupport.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view focusLiveWired = "focus-live-wired";
constexpr std::string_view focusLiveSpawnCriterion = "focus-live-spawn";
constexpr std::string_view hideOthers = "focus-live-hide-others-immediate";
constexpr std::string_view fillsCriterion = "focus-live-maximize-90-center-roughly-fills";
constexpr std::string_view narrowerCriterion = "focus-live-maximize-50-narrower-than-90";
constexpr std::string_view fullscreenCriterion = "focus-live-maximize-skips-fullscreen";
constexpr std::string_view focusLiveRestoresCriterion = "focus-live-disable-restores-b";
constexpr std::string_view diffCriterion = "focus-live-hidden-state-diff-empty";

constexpr std::string_view noFrame = "could not read back A's frame";

// After each batch of writes the settings apply in main-actor work of their own.
constexpr platform::Duration focusLiveSettle = 400ms;
// What a window takes to enter full screen, and to settle after the last maximize.
constexpr platform::Duration fullscreenSettle = 1500ms;

struct FocusLiveSetting {
    std::string_view key;
    std::string_view value;
};

void writeFocusSettings(BarController& bar, const std::vector<FocusLiveSetting>& settings) {
    for (const auto& setting : settings) {
        driving::writeSetting(bar, builtin::focus, std::string(setting.key),
                              std::string(setting.value));
    }
}

platform::Task<void> driveFocusLive(ProbeRun probe) {
    platform::assertMainThread("FocusLiveApplyProbe.run");
    ProbeReport report(probe.output);
    const auto bar = probe.bar;
    const bool takesWrites = bar && inspection::takesSettingsWrites(*bar);
    const auto workspace = probe.desktop.workspace;
    if (!takesWrites || !workspace) {
        report.criterion(focusLiveWired, false,
                         "no running bar with a settings coordinator to drive");
        finishFocusProbe(report, focusLiveName, probe.tag);
        co_return;
    }
    auto& executor = *probe.executor;
    auto services = focusHelperServices(probe);
    const auto& live = services.live;
    const auto ownPID = static_cast<std::int32_t>(getpid());

    const auto hiddenBefore = hiddenApplicationPIDs(*workspace);

    const auto a = co_await spawnFocusEditorHelper(services);
    if (!a) {
        report.criterion(focusLiveSpawnCriterion, false, "could not spawn both disposable helpers");
        finishFocusProbe(report, focusLiveName, probe.tag);
        co_return;
    }
    // A second instance of the same application is the same application to Focus mode's unit,
    // which keeps it beside the first: the other helper is another application.
    const auto b = co_await spawnCappedHelper(services);
    if (!b) {
        co_await services.spawner.terminateDisposableProcess(a->pid);
        report.criterion(focusLiveSpawnCriterion, false, "could not spawn both disposable helpers");
        finishFocusProbe(report, focusLiveName, probe.tag);
        co_return;
    }
    report.precondition(focusLiveSpawnCriterion,
                        "A pid " + std::to_string(a->pid) + ", B pid " + std::to_string(b->pid));

    // The window the frames are read from is the one that holds the focus, so the maximize acts
    // on it: an editor may show more than one window by now, the newest in front.
    (void)WindowControlProbeSupport::makeAppFrontmost(live, a->pid);
    (void)WindowControlProbeSupport::makeWindowFocused(live, a->handle);
    co_await probePause(executor, focusLiveSettle);

    driving::writeSetting(*bar, builtin::focus, "enabled", "true");
    co_await probePause(executor, focusLiveSettle);
    reportFocusCriterion(report, hideOthers,
                         focusLiveHideOthersReading(runningHiddenState(*workspace, b->pid),
                                                    runningHiddenState(*workspace, a->pid),
                                                    runningHiddenState(*workspace, ownPID)));

    const std::vector<FocusLiveSetting> ninety{{"maximize", "true"},
                                               {"maximizedWidth", "90"},
                                               {"maximizedHeight", "90"},
                                               {"maximizedXAlign", "center"},
                                               {"maximizedYAlign", "center"}};
    writeFocusSettings(*bar, ninety);
    co_await probePause(executor, focusLiveSettle);
    {
        const auto area = inspection::focusAvailableArea(*bar);
        const auto frame = helperWindowFrame(live, a->handle);
        if (frame) {
            report.fact(focusLiveMaximizeLine("focus-live-maximize-90-center", *frame, area, true));
        }
        reportFocusCriterion(report, fillsCriterion, focusLiveFillsReading(frame, area));
    }

    const std::vector<FocusLiveSetting> fifty{{"maximize", "true"},
                                              {"maximizedWidth", "50"},
                                              {"maximizedHeight", "100"},
                                              {"maximizedXAlign", "leading"},
                                              {"maximizedYAlign", "top"}};
    writeFocusSettings(*bar, fifty);
    co_await probePause(executor, focusLiveSettle);
    {
        const auto area = inspection::focusAvailableArea(*bar);
        const auto frame = helperWindowFrame(live, a->handle);
        if (frame) {
            report.fact(
                focusLiveMaximizeLine("focus-live-maximize-50-leading-top", *frame, area, false));
        }
        reportFocusCriterion(report, narrowerCriterion, focusLiveNarrowerReading(frame, area));
    }

    const auto fullscreenCode = WindowControlProbeSupport::setFullscreen(live, a->handle, true);
    if (fullscreenCode != WindowControlProbeSupport::accessibilitySuccess) {
        report.fact("PROBE focus-live-maximize-skips-fullscreen: SKIPPED (helper window did not "
                    "accept AXFullScreen)");
        driving::writeSetting(*bar, builtin::focus, "enabled", "false");
        co_await probePause(executor, focusLiveSettle);
    } else {
        co_await probePause(executor, fullscreenSettle);
        const auto before = helperWindowFrame(live, a->handle);
        const std::vector<FocusLiveSetting> thirty{{"maximize", "true"},
                                                   {"maximizedWidth", "30"},
                                                   {"maximizedHeight", "30"},
                                                   {"maximizedXAlign", "trailing"},
                                                   {"maximizedYAlign", "bottom"}};
        writeFocusSettings(*bar, thirty);
        co_await probePause(executor, focusLiveSettle);
        const auto after = helperWindowFrame(live, a->handle);
        reportFocusCriterion(report, fullscreenCriterion,
                             focusLiveFullscreenReading(before, after));
        co_await probePause(executor, fullscreenSettle);
        driving::writeSetting(*bar, builtin::focus, "enabled", "false");
        co_await probePause(executor, focusLiveSettle);
    }

    reportFocusCriterion(report, focusLiveRestoresCriterion,
                         focusLiveRestoresReading(runningHiddenState(*workspace, b->pid)));

    co_await services.spawner.terminateDisposableProcess(a->pid);
    co_await services.spawner.terminateDisposableProcess(b->pid);
    co_await probePause(executor, focusLiveSettle);
    reportFocusCriterion(
        report, diffCriterion,
        focusLiveHiddenDiffReading(hiddenBefore, hiddenApplicationPIDs(*workspace)));
    finishFocusProbe(report, focusLiveName, probe.tag);
}

} // namespace

FocusCriterionReading focusLiveHideOthersReading(std::optional<bool> bHidden,
                                                 std::optional<bool> aHidden,
                                                 std::optional<bool> ownHidden) {
    const bool b = bHidden.value_or(false);
    const bool a = aHidden.value_or(true);
    const bool own = ownHidden.value_or(true);
    return {b && !a && !own && ownHidden.has_value(), "B.isHidden=" + focusBoolText(b) +
                                                          " A.isHidden=" + focusBoolText(a) +
                                                          " self.isHidden=" + focusBoolText(own)};
}

FocusCriterionReading focusLiveFillsReading(const std::optional<platform::Rect>& frame,
                                            const platform::Rect& area) {
    if (!frame) {
        return {false, std::string(noFrame)};
    }
    const auto fill = MaximizeFrame::fillPercentage(*frame, area);
    return {fill.width > 79 && fill.height > 79,
            "widthPct=" + std::to_string(fill.width) + " heightPct=" + std::to_string(fill.height)};
}

FocusCriterionReading focusLiveNarrowerReading(const std::optional<platform::Rect>& frame,
                                               const platform::Rect& area) {
    if (!frame) {
        return {false, std::string(noFrame)};
    }
    const auto fill = MaximizeFrame::fillPercentage(*frame, area);
    return {fill.width >= 0 && fill.width < 80, "widthPct=" + std::to_string(fill.width)};
}

FocusCriterionReading focusLiveFullscreenReading(const std::optional<platform::Rect>& before,
                                                 const std::optional<platform::Rect>& after) {
    return {before.has_value() && after.has_value() && *before == *after,
            "before=" + focusOptionalRectText(before) + " after=" + focusOptionalRectText(after)};
}

FocusCriterionReading focusLiveRestoresReading(std::optional<bool> bHidden) {
    const bool hidden = bHidden.value_or(true);
    return {!hidden, "B.isHidden=" + focusBoolText(hidden)};
}

FocusCriterionReading focusLiveHiddenDiffReading(const std::set<std::int32_t>& before,
                                                 const std::set<std::int32_t>& after) {
    std::set<std::int32_t> difference;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::inserter(difference, difference.end()));
    return {difference.empty(), "before=" + std::to_string(before.size()) +
                                    " after=" + std::to_string(after.size()) +
                                    " diff=" + focusPIDSetText(difference)};
}

std::string focusLiveMaximizeLine(std::string_view leg, const platform::Rect& frame,
                                  const platform::Rect& area, bool withHeight) {
    const auto fill = MaximizeFrame::fillPercentage(frame, area);
    std::string line = "PROBE " + std::string(leg) + ": frame=" + focusRectText(frame) +
                       " availableArea=" + focusRectText(area) +
                       " measured widthPct=" + std::to_string(fill.width);
    if (withHeight) {
        line += " heightPct=" + std::to_string(fill.height);
    }
    return line;
}

void runFocusLiveApplyProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveFocusLive, probe).detach();
}

} // namespace vorlane::probes
