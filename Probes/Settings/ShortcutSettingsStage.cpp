/*
 * Sets up the running fixture bar and open Settings window that a shortcut check works on, and
 * gives the means to picture them and take them down. The opening coroutine goes from evidence
 * folder to bar to window; a step that ends the check prints its own verdict and returns none, so
 * a caller that gets none has nothing left to report. Once the bar has started, a failure has to
 * go through abort so that the bar is stopped, while the earlier failures end the report directly.
 */
#include "Probes/Settings/ShortcutSettingsStage.h"

#include "Platform/UI/Application.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"

#include <span>
#include <string>

namespace vorlane::probes {

// The closure holds its own share of the bar, so it still works after this stage object has gone.
std::function<void()> ShortcutSettingsStage::stop() const {
    return [bar = bar] {
        driving::hideSettingsWindow(*bar);
        driving::stopBar(*bar);
    };
}

void ShortcutSettingsStage::abort(ProbeReport& report, std::string_view tag,
                                  std::string_view message) const {
    report.finishStoppingController(tag, false, message, stop());
}

// A picture that cannot be taken or written is skipped without failing the check.
void ShortcutSettingsStage::snapshot(ProbeReport& report, std::string_view name) const {
    const auto png = inspection::settingsWindowPNG(*bar);
    if (!png) {
        return;
    }
    if (const auto written = writeProbeEvidence(evidence, std::string(name) + ".png",
                                                std::span<const std::uint8_t>(*png))) {
        report.fact("IMAGE: " + written->string());
    }
}

platform::Task<std::optional<ShortcutSettingsStage>>
openShortcutSettingsStage(const ProbeRun& probe, ProbeReport& report, ShortcutStagePlan plan) {
    const auto evidence = probeEvidenceFolder(probe.launch, plan.folderVariable, plan.folderPrefix);
    if (!evidence.folder) {
        report.finishUnmeasured(plan.tag, evidence.missingReason());
        co_return std::nullopt;
    }
    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        report.failEarly(plan.tag, "the fixture bar could not be built");
        co_return std::nullopt;
    }
    // The endings above come before this redirection and pass no restore step; the one below has
    // to hand over restoreStores.
    isolateProbeStores(true);
    auto windows = std::make_shared<DragProbeWindowService>();
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = std::string(plan.spaceID);
    spaces->rosterBySpace[std::string(plan.spaceID)] = {};
    auto screen = primaryScreenMetrics(stage.screens.get());
    const bool onscreen = probeAllowsOnscreen(probe.launch);
    if (!onscreen) {
        screen = offscreenProbeMetrics(screen);
    }
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, windows, spaces, std::make_shared<DragProbeAppService>(), [] {},
        [] {});
    if (!bar) {
        report.failEarly(plan.tag, "the fixture bar could not be built",
                         probe.output.restoreStores);
        co_return std::nullopt;
    }
    driving::startBar(*bar);
    co_await probePause(*probe.executor, plan.startWait);
    ShortcutSettingsStage opened{bar, *evidence.folder};

    // A window that does not open is not reported here: the keyboard reading after the pause
    // decides whether the check goes on.
    if (driving::openSettingsWindow(
            *bar, {onscreen, platform::windowSystemOrigin(
                                 platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})})) {
        (void)driving::bringSettingsWindowToFront(*bar);
        platform::activateApplication(true);
    }
    co_await probePause(*probe.executor, plan.presentWait);
    const auto front = inspection::settingsWindowFront(*bar);
    if (!front || !front->holdsKeyboard) {
        opened.abort(report, plan.tag, plan.noKeyboard);
        co_return std::nullopt;
    }
    report.precondition("settings-window-holds-the-keyboard");
    (void)driving::focusSettingsSidebar(*bar, driving::SettingsSidebarPart::outline);
    co_return opened;
}

} // namespace vorlane::probes
