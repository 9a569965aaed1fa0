/*
 * Builds a bar over scratch stores and steers its configuration to chosen icon sizes, so that a
 * probe has known versions to step through. buildFixtureBar comes first, as the stores must be
 * redirected before a bar exists; settleFlagshipAt then puts a preset and size in place, and
 * mintFlagshipVersion keeps that state as a version. The redirections outlast the calls that set
 * them, so once a bar has been returned the run has to end through tearDown.
 */
#include "Probes/Versions/HistoryStepFixture.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/StepCommandProbeKit.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <cmath>
#include <utility>
#include <vector>

namespace vorlane::probes::history_step {

platform::Task<std::shared_ptr<BarController>>
buildFixtureBar(ProbeBarStage stage, bool keepBarState, FixtureBarIdentity identity) {
    platform::assertMainThread("history step buildFixtureBar");
    auto base = stage.barBase();
    // Checked before the stores are redirected, so this exit has nothing to undo.
    if (!base || stage.executor == nullptr) {
        co_return nullptr;
    }
    isolateProbeStores(keepBarState);
    // Must follow the isolation: ConfigStore::url() is read here, and only then does it name the
    // scratch configuration that the history folder belongs beside.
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
    // The same window goes into the window list and into the space, so both describe one item to
    // the bar.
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
    driving::startBar(*bar);
    co_await probePause(*stage.executor, stepWait);
    co_return bar;
}

Size liveItemSize(const BarController& bar) {
    const auto live = inspection::liveConfiguration(bar);
    if (!live) {
        return std::nullopt;
    }
    return live->config.chrome.itemSize;
}

void persistConfiguration(BarController& bar) {
    driving::saveConfigurationNow(bar);
}

platform::Task<void> settleFlagshipAt(platform::Executor* executor,
                                      std::shared_ptr<BarController> bar, int presetIndex,
                                      double iconSize) {
    (void)driving::applyShippedPreset(*bar, presetIndex, true);
    co_await probePause(*executor, stepWait);
    // Cut to a whole number before it becomes text: 44.9 is stored as "44", while to_string on the
    // double itself would give "44.900000".
    std::string text = std::to_string(static_cast<long long>(std::trunc(iconSize)));
    std::string key(BundledChromeStrategyExtension::iconSizeConfigKey);
    // The flagship's own icon size, as the fixture's configuration holds it: no step of its own,
    // whose settling would keep a version the walk through the versions does not expect.
    co_await driving::seedSettingWithoutStep(*bar, builtin::chrome, std::move(key),
                                             SettingsValue::text(std::move(text)));
    // Saved only after the size is seeded, so the file holds the preset and its size together.
    persistConfiguration(*bar);
    co_await probePause(*executor, stepWait);
}

platform::Task<Size> mintFlagshipVersion(platform::Executor* executor,
                                         std::shared_ptr<BarController> bar, int presetIndex,
                                         double iconSize) {
    co_await settleFlagshipAt(executor, bar, presetIndex, iconSize);
    if (!inspection::keepsConfiguration(*bar)) {
        co_return std::nullopt;
    }
    // Keeping a version deduplicates, so successive mints need different settings; an unchanged
    // configuration yields none, just as a failure does.
    const auto minted = driving::keepVersionNow(*bar);
    if (!minted) {
        co_return std::nullopt;
    }
    // The size read back from the bar, not the one asked for, so later comparisons use what was
    // really applied.
    co_return liveItemSize(*bar);
}

std::string flagshipIdentifier(int presetIndex) {
    const auto identifier = inspection::shippedPresetIdentifier(presetIndex);
    return identifier.empty() ? "preset" + std::to_string(presetIndex) : identifier;
}

void tearDown(BarController* bar) {
    // Stays empty without a bar, and the teardown still runs for the stores. With one, it holds a
    // raw pointer, so the caller must keep the bar alive through this call.
    std::function<void()> stop;
    if (bar) {
        stop = [bar] { driving::stopBar(*bar); };
    }
    // The history's redirection goes back with the stores', never to none.
    tearDownStepCommandProbe(std::function<void()>{}, stop);
}

} // namespace vorlane::probes::history_step
