#include "Probes/Versions/HistoryStepFixture.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Panel.h"
#include "Probes/Kit/InertSettingsHost.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/SettingsPortWiring.h"
#include "Probes/Kit/StepCommandProbeKit.h"
#include "Probes/Support/SettingsStepHeaderReadings.h"
#include "Probes/Support/SettingsWindowProbeReadings.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarInspection.h"
#include "Vorlane/Controller/SettingsStepActions.h"
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"

#include <cmath>
#include <utility>
#include <vector>

namespace vorlane::probes::history_step {

platform::Task<std::shared_ptr<BarController>>
buildFixtureBar(ProbeBarStage stage, bool keepBarState, FixtureBarIdentity identity) {
    platform::assertMainThread("history step buildFixtureBar");
    auto base = stage.barBase();
    if (!base || stage.executor == nullptr) {
        co_return nullptr;
    }
    isolateProbeStores(keepBarState);
    HistoryStore::setTestOverrideDirectoryURL(ConfigStore::url().parent_path() /
                                              HistoryStore::folderName);

    WindowInfo shown;
    shown.identity = ItemIdentity{identity.windowIdentity};
    shown.ownerBundleID = identity.bundleIdentifier;
    shown.title = "Probe";
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!stage.allowsOnscreen) {
        screen = offscreenProbeMetrics(screen);
    }
    auto windows = probeWindowsOf({shown});
    auto spaces = probeSpaceOf(identity.spaceIdentifier, {shown});
    auto bar = initForDragProbeServices(
        std::move(*base), screen, std::move(windows), std::move(spaces),
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (!bar) {
        // The history's redirection goes back with the stores'.
        clearProbeStoreOverrides();
        co_return nullptr;
    }
    bar->start();
    co_await probePause(*stage.executor, stepWait);
    co_return bar;
}

std::shared_ptr<const SettingsHostActions>
scrubHostActions(const std::shared_ptr<BarController>& bar) {
    InertHostActionDependencies dependencies;
    dependencies.controller = bar;
    auto actions = inertSettingsHostActions(dependencies);
    const std::weak_ptr<BarController> weak = bar;
    actions.declaredCommandsRead = [weak] {
        const auto live = weak.lock();
        const auto& commands = live ? live->readout().commands : nullptr;
        return commands ? commands->declaredCommands() : std::vector<DeclaredCommand>{};
    };
    return std::make_shared<const SettingsHostActions>(std::move(actions));
}

platform::Task<std::shared_ptr<SettingsSidebarController>>
openSettingsWindow(platform::Executor* executor, std::shared_ptr<BarController> bar,
                   std::shared_ptr<const SettingsHostActions> actions) {
    platform::assertMainThread("history step openSettingsWindow");
    const auto model = makeSettingsHostModel(bar->readout().paneRegistry, actions);
    auto window = SettingsSidebarController::make(model, actions, makeSettingsStepActions(bar));
    const auto port = bar->settingsBarPort();
    if (port) {
        wireSettingsPortToWindow(*port, model, window);
    }
    if (!window) {
        co_return nullptr;
    }
    // Parked far off every screen whether or not the launch allows on-screen running.
    SettingsWindowProbeReadings::showAt(*window, platform::windowSystemOrigin(platform::Point{
                                                     probeOffscreenOrigin, probeOffscreenOrigin}));
    co_await probePause(*executor, stepWait);
    co_return window;
}

Size liveItemSize(const BarController& bar) {
    const auto live = inspection::liveConfiguration(bar);
    if (!live) {
        return std::nullopt;
    }
    return live->config.chrome.itemSize;
}

void persistConfiguration(BarController& bar) {
    if (const auto& presets = bar.presetCoordinator()) {
        presets->persistConfiguration();
    }
}

platform::Task<void> settleFlagshipAt(platform::Executor* executor,
                                      std::shared_ptr<BarController> bar, int presetIndex,
                                      double iconSize) {
    const auto& presets = bar->presetCoordinator();
    if (presets) {
        (void)presets->applyFlagshipPreset(presetIndex, true);
    }
    co_await probePause(*executor, stepWait);
    if (const auto& settings = bar->settingsStore()) {
        std::string text = std::to_string(static_cast<long long>(std::trunc(iconSize)));
        std::string key(BundledChromeStrategyExtension::iconSizeConfigKey);
        std::string owner = builtin::chrome;
        auto writer = settings->writer();
        co_await writer->setString(std::move(text), std::move(key), std::move(owner));
    }
    if (const auto& chrome = bar->chromeCoordinator()) {
        chrome->loadChromeExtension();
        chrome->applyChrome(std::nullopt);
    }
    persistConfiguration(*bar);
    co_await probePause(*executor, stepWait);
}

platform::Task<Size> mintFlagshipVersion(platform::Executor* executor,
                                         std::shared_ptr<BarController> bar, int presetIndex,
                                         double iconSize) {
    co_await settleFlagshipAt(executor, bar, presetIndex, iconSize);
    const auto& presets = bar->presetCoordinator();
    if (!presets) {
        co_return std::nullopt;
    }
    const auto minted =
        presets->mintRetainedVersion(HistoryEntryKind::automatic, true, {}, std::nullopt);
    if (!minted) {
        co_return std::nullopt;
    }
    co_return liveItemSize(*bar);
}

std::string flagshipIdentifier(int presetIndex) {
    const auto identifier = inspection::shippedPresetIdentifier(presetIndex);
    return identifier.empty() ? "preset" + std::to_string(presetIndex) : identifier;
}

void tearDown(SettingsSidebarController* window, BarController* bar) {
    std::function<void()> orderOut;
    if (window) {
        orderOut = [window] { SettingsStepHeaderReadings::orderOut(*window); };
    }
    std::function<void()> stop;
    if (bar) {
        stop = [bar] { bar->stop(); };
    }
    // The history's redirection goes back with the stores', never to none.
    tearDownStepCommandProbe(orderOut, stop);
}

} // namespace vorlane::probes::history_step
