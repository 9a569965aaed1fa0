// A tower's first paint as the user waits for it: from the hover coordinator's decision to open
// the tower for an application item (the item looked up, the sub-surface opened and laid out,
// the application's windows resolved and sorted, their pictures realized from the desktop's
// captures) through the panel's first paint, at 1, 4 and 12 windows. Target: under 3 ms.
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Screens.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Towers/HoverTowerSurface.h"
#include "benchmarks/BenchmarkApplication.h"
#include "tests/Vorlane/Towers/TowerCoordinatorTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vorlane;
using namespace vorlane::tower_test;

void BM_TowerFirstPaintFromCoordinator(benchmark::State& state) {
    vorlane::bench::ensureWidgetApplication();
    platform::markMainThread();
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    platform::Point pointer{120, 880};
    platform::EventMonitors::shared().setMouseLocationReader([&] { return pointer; });
    {
        auto desktop = platform::SimulatedDesktop::create();
        desktop->setStreamsAvailable(false);
        desktop->addApplication(10, std::string("org.term"));
        auto host = std::make_shared<ScriptedTowerHost>();
        host->screenList = {TowerScreen{{{0, 0}, {1920, 1080}}, 1}};
        std::vector<SourceItem> windows;
        for (int i = 1; i <= state.range(0); ++i) {
            const std::uint32_t number = desktop->addWindow(platform::SimulatedWindowDescription{
                .pid = 10, .title = "Term " + std::to_string(i)});
            desktop->setPicture(number, solidPicture(640, 400, std::uint8_t(20 * i), 60, 90));
            windows.push_back(windowItem("org.term", number, "Term " + std::to_string(i)));
        }
        const SourceItem app = expandableItem("group:app:org.term", windows, {"app:org.term"});
        host->items[app.identity.token] = app;

        auto screens = std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
            {{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1040}}, 1, "primary"}});
        auto panel = HoverTower::make(std::make_shared<ZeroMeasurer>(),
                                      HoverTowerGeometry::defaults(), screens, executor);
        auto resolution =
            ResolutionHost::create(std::make_shared<FlexLayoutManager>(), host->assembleSections(),
                                   std::make_shared<CoalescingWindow>());
        auto settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
        auto expansion = std::make_shared<ExpansionStrategyRegistry>();
        expansion->registerStrategy(std::make_shared<HoverTowerStrategy>());
        auto previews = WindowPreviewRealizerUnionRegistry::create();
        previews->registerRealizer(std::make_shared<CapturingRealizer>());
        auto gate = std::make_shared<TowerPanelGate>(panel);
        TowerCoordinator::Dependencies d;
        d.executor = &executor;
        d.monitors = &platform::EventMonitors::shared();
        d.streamer = LiveWindowStreamer::create(desktop, executor);
        d.captureCache = std::make_shared<WindowCaptureCache>(executor, 32, 150);
        d.tower = std::make_shared<HoverTowerSurface>(panel);
        d.panelGate = gate;
        d.coordinator = SubSurfaceCoordinator::make(
            std::shared_ptr<LayoutManager>(resolution, &resolution->activeLayoutManager()),
            std::shared_ptr<const OverrideStore>(resolution, &resolution->overrides()), gate);
        d.resolution = resolution;
        d.expansion = expansion;
        d.settings = settings;
        d.renderOverrides = std::make_shared<RenderOverrideStore>();
        d.grants = std::make_shared<SwitchableGrants>();
        d.images = std::make_shared<HostImageProvider>(std::make_shared<IconSources>());
        d.previews = previews;
        d.verbs = std::make_shared<RecordingVerbs>();
        d.capture = desktop;
        d.windowServer = desktop;
        d.workspace = desktop;
        auto tower = TowerCoordinator::create(std::move(d));
        tower->setHost(host);
        tower->wireTowerCallbacks();

        const platform::Rect anchor{{100, 1040}, {40, 40}};
        const ItemIdentity identity = app.identity;
        const auto resolve = [&tower, identity] { return tower->resolveLiveItem(identity); };
        for (auto _ : state) {
            tower->openTower(identity, anchor, resolve);
            executor.runUntilIdle();
            state.PauseTiming();
            if (panel->renderedChildIdentities().size() != windows.size()) {
                state.SkipWithError("the tower did not show every window");
                break;
            }
            tower->dismissTower();
            executor.runUntilIdle();
            state.ResumeTiming();
        }
        tower->removeHoverMonitors();
        tower->tearDownTower();
        executor.runUntilIdle();
    }
    platform::EventMonitors::shared().setMouseLocationReader({});
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_TowerFirstPaintFromCoordinator)
    ->Arg(1)
    ->Arg(4)
    ->Arg(12)
    ->Unit(benchmark::kMicrosecond);

} // namespace
