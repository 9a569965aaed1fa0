// The fixture bar's staging and teardown.
#include "Probes/Kit/ProbeBarController.h"

#include "Engine/Configuration/SettingsValue.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/Identity.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Screens.h"
#include "Probes/Kit/ProbeBarConstruction.h"
#include "Probes/Kit/ProbeMotionRecords.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Shell/PrimaryScreenMetrics.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <chrono>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

platform::Task<std::shared_ptr<BarController>> settle(std::shared_ptr<BarController> controller,
                                                      platform::Executor* executor) {
    auto bar = std::move(controller);
    driving::startBar(*bar);
    co_await probePause(*executor, 300ms);
    driving::setGrouping(*bar, false);
    co_await probePause(*executor, 300ms);
    std::string key(BundledChromeStrategyExtension::showLabelsConfigKey);
    std::string owner = std::string(Identity::extensionNamespace) + ".chrome";
    // The fixture's own configuration shows labels: brought in as a loaded one would bring it,
    // so the checks' own steps are the only ones in the bar's history.
    co_await driving::seedSettingWithoutStep(*bar, std::move(owner), std::move(key),
                                             SettingsValue::boolean(true));
    co_await refreshProbeBarUnlessDragging(bar);
    co_return bar;
}

platform::Task<std::shared_ptr<BarController>> nothingBuilt() {
    co_return nullptr;
}

} // namespace

ProbeBarStage ProbeBarStage::program() {
    ProbeBarStage stage;
    stage.executor = platform::detail::installedMainExecutor();
    stage.screens = std::make_shared<platform::QtScreens>();
    stage.allowsOnscreen = probeAllowsOnscreen(ProbeLaunch::current(0, nullptr));
    stage.base = &makeProgramBarBase;
    return stage;
}

std::optional<ProgramBarBase> ProbeBarStage::barBase() const {
    auto made = executor && base ? base() : std::nullopt;
    if (made && !made->services.executor) {
        made->services.executor = executor;
    }
    return made;
}

ScreenMetrics primaryScreenMetrics(const platform::Screens* screens) {
    return vorlane::primaryScreenMetrics(screens);
}

ScreenMetrics primaryScreenMetrics() {
    const platform::QtScreens screens;
    return primaryScreenMetrics(&screens);
}

ScreenMetrics offscreenProbeMetrics(const ScreenMetrics& screen) {
    const double dx = probeOffscreenOrigin - screen.frame.origin.x;
    const double dy = probeOffscreenOrigin - screen.frame.origin.y;
    ScreenMetrics moved = screen;
    moved.frame.origin = {screen.frame.origin.x + dx, screen.frame.origin.y + dy};
    moved.visibleFrame.origin = {screen.visibleFrame.origin.x + dx,
                                 screen.visibleFrame.origin.y + dy};
    return moved;
}

std::shared_ptr<BarController>
initForDragProbeServices(ProgramBarBase base, const ScreenMetrics& screen,
                         std::shared_ptr<DragProbeWindowService> windows,
                         std::shared_ptr<DragProbeSpaceService> spaces,
                         std::shared_ptr<DragProbeAppService> apps,
                         std::function<void()> openSettings, std::function<void()> onChromeChange) {
    return createProbeBarController(std::move(base),
                                    ProbeBarParts{screen, std::move(windows), std::move(spaces),
                                                  std::move(apps), std::move(openSettings),
                                                  std::move(onChromeChange)});
}

ScreenMetrics probeStageScreen(const ProbeBarStage& stage) {
    const auto screen = primaryScreenMetrics(stage.screens.get());
    return stage.allowsOnscreen ? screen : offscreenProbeMetrics(screen);
}

std::shared_ptr<BarController>
buildProbeBarController(ProgramBarBase base, std::shared_ptr<DragProbeWindowService> windows,
                        std::shared_ptr<DragProbeSpaceService> spaces, bool keepBarState,
                        const ProbeBarStage& stage) {
    if (isolateProbeStores(keepBarState).empty() || !stage.arrangement.writeIntoStoredState()) {
        clearProbeStoreOverrides();
        return nullptr;
    }
    std::shared_ptr<ProbeMotionRecords> records;
    if (!base.inputs.motionObserver) {
        records = std::make_shared<ProbeMotionRecords>();
        base.inputs.motionObserver = records;
    }
    auto controller = initForDragProbeServices(
        std::move(base), probeStageScreen(stage), std::move(windows), std::move(spaces),
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (!controller) {
        clearProbeStoreOverrides();
    }
    noteProbeMotionRecords(controller, std::move(records));
    return controller;
}

platform::Task<std::shared_ptr<BarController>>
makeProbeBarController(std::shared_ptr<DragProbeWindowService> windows,
                       std::shared_ptr<DragProbeSpaceService> spaces, bool keepBarState,
                       ProbeBarStage stage) {
    platform::assertMainThread("makeProbeBarController");
    auto base = stage.barBase();
    if (!base) {
        return nothingBuilt();
    }
    auto controller = buildProbeBarController(std::move(*base), std::move(windows),
                                              std::move(spaces), keepBarState, stage);
    if (!controller) {
        return nothingBuilt();
    }
    return settle(std::move(controller), stage.executor);
}

std::function<void()> probeBarStopper(std::shared_ptr<BarController> controller) {
    return [controller = std::move(controller)] {
        if (controller) {
            driving::stopBar(*controller);
        }
    };
}

void tearDownProbeBar(const std::shared_ptr<BarController>& controller) {
    platform::assertMainThread("tearDownProbeBar");
    probeBarStopper(controller)();
    clearProbeStoreOverrides();
}

std::optional<std::string> firstUserGroupIdentity(const BarController& bar) {
    const auto records = inspection::userGroupRecords(bar);
    if (records.empty()) {
        return std::nullopt;
    }
    const auto& token = records.front().identityToken;
    return inspection::itemView(bar, token) ? std::optional(token) : std::nullopt;
}

platform::Task<void> refreshProbeBarUnlessDragging(std::shared_ptr<BarController> bar) {
    if (!inspection::barDragActive(*bar)) {
        (void)co_await driving::refresh(*bar);
    }
}

} // namespace vorlane::probes
