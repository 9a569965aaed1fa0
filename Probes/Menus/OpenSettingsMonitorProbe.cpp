// The Open Settings key probe.
#include "Probes/Menus/OpenSettingsMonitorProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Events.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/PresetActs.h"
#include "Probes/Seam/SettingsStateReadings.h"
#include "Probes/Seam/ShellDriving.h"

#include <chrono>
#include <memory>
#include <optional>

namespace vorlane::probes {

namespace {

constexpr std::string_view settingsMonitorTag = "OPEN-SETTINGS-MONITOR";
constexpr auto deliveryWait = std::chrono::milliseconds(150);

platform::Task<void> driveSettingsMonitor(ProbeRun probe) {
    platform::assertMainThread("OpenSettingsMonitorProbe.run");
    ProbeReport report(probe.output);
    // The keymap read is the stored configuration's; without one there is nothing to copy, and
    // the probe refuses rather than judge the keys of whatever defaults this build has.
    if (!ConfigStore::read(ConfigStore::url())) {
        const std::string reason = "the developer's config.vorlanepreset could not be read as "
                                   "the fixture source";
        report.unmeasured("the-stored-configuration-is-the-fixture-source", reason);
        report.finishUnmeasured(settingsMonitorTag, reason);
        co_return;
    }

    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        report.failEarly(settingsMonitorTag, "the fixture bar could not be built");
        co_return;
    }
    isolateProbeStores(true);
    auto screen = primaryScreenMetrics(stage.screens.get());
    const bool onscreen = probeAllowsOnscreen(probe.launch);
    if (!onscreen) {
        screen = offscreenProbeMetrics(screen);
    }
    auto windows = std::make_shared<DragProbeWindowService>();
    auto spaces = emptyProbeSpace("probe.space.open-settings-monitor");
    auto dispatched = std::make_shared<bool>(false);
    auto localFired = std::make_shared<bool>(false);
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, windows, spaces, std::make_shared<DragProbeAppService>(),
        [dispatched] { *dispatched = true; }, [] {});
    const auto stop = probeBarStopper(bar);
    const auto restore = [&probe] {
        if (probe.output.restoreStores) {
            probe.output.restoreStores();
        }
    };
    if (!bar) {
        report.failEarly(settingsMonitorTag, "the fixture bar could not be built",
                         probe.output.restoreStores);
        co_return;
    }
    driving::declareAppCommandsAsAtLaunch(*bar);
    driving::installKeymapMonitor(*bar);

    const auto keymap = inspection::liveKeymap(*bar);
    const auto binding = keymap.bindings.find(builtin::barSettingsCommand);
    if (binding == keymap.bindings.end()) {
        stop();
        restore();
        report.endWith("FAIL OPEN-SETTINGS-MONITOR Open Settings has no live binding to test", 1);
        co_return;
    }
    const KeyCombo combo = binding->second;

    // The settings window as the bar's Settings command opens it: every key it leaves untaken
    // is offered to the bar's keymap.
    std::shared_ptr<platform::Disposable> monitor;
    const auto tearDown = [&] {
        if (monitor) {
            monitor->dispose();
        }
        driving::closeSettingsWindow(*bar);
        stop();
        restore();
    };
    const bool opened = driving::openSettingsWindow(
        *bar, {onscreen, platform::windowSystemOrigin(
                             platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})});
    if (!opened) {
        tearDown();
        report.endWith("FAIL OPEN-SETTINGS-MONITOR could not construct the synthetic keyDown", 1);
        co_return;
    }
    monitor = platform::EventMonitors::shared().addLocalMonitor(
        platform::eventMask(platform::EventType::keyDown),
        [localFired](const platform::Event& event) -> std::optional<platform::Event> {
            *localFired = true;
            return event;
        });

    if (!driving::pressKeyInSettingsWindow(*bar, combo)) {
        tearDown();
        report.endWith("FAIL OPEN-SETTINGS-MONITOR could not construct the synthetic keyDown", 1);
        co_return;
    }
    co_await probePause(*probe.executor, deliveryWait);

    const std::string detail = "combo=" + combo.description() +
                               " localFired=" + truthText(*localFired) +
                               " globalMonitorDispatchedOpenSettings=" + truthText(*dispatched);
    const bool fired = *localFired;
    const bool ran = *dispatched;
    tearDown();
    report.criterion("the-key-press-reached-the-settings-window", fired,
                     std::string("localFired=") + truthText(fired));
    if (fired) {
        report.criterion("the-bar-keymap-ran-open-settings", ran,
                         std::string("globalMonitorDispatchedOpenSettings=") + truthText(ran));
    }
    if (!fired) {
        report.endWith("FAIL OPEN-SETTINGS-MONITOR VOID: the local monitor never fired, so the "
                       "synthetic event was not delivered -- " +
                           detail,
                       1);
        co_return;
    }
    report.endWith(std::string(ran ? "OK" : "FAIL") + " OPEN-SETTINGS-MONITOR " + detail,
                   ran ? 0 : 1);
}

} // namespace

void runOpenSettingsMonitorProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveSettingsMonitor, probe).detach();
}

} // namespace vorlane::probes
