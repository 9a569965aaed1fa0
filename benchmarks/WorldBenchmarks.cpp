// Speed of one world refresh tick over a simulated desktop: the window list, the desktops'
// windows, the full-screen homes and the focused window folded into the model. The tick runs
// every 125 ms on the main thread, so it must stay far below a frame: 300 windows on 4 Spaces
// should take under 2 ms; 1,000 windows are measured to see how it grows.
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace vorlane;

constexpr int applicationCount = 40;
constexpr int spaceCount = 4;

void BM_WorldTick(benchmark::State& state) {
    const auto windowCount = static_cast<int>(state.range(0));
    platform::ManualExecutor executor;
    const auto desktop = platform::SimulatedDesktop::create();
    for (int space = 0; space < spaceCount; ++space) {
        desktop->addDesktopSpace();
    }
    for (int application = 0; application < applicationCount; ++application) {
        std::string bundle = "org.example.App";
        bundle += std::to_string(application);
        desktop->addApplication(100 + application, bundle);
    }
    for (int index = 0; index < windowCount; ++index) {
        platform::SimulatedWindowDescription description;
        description.pid = 100 + index % applicationCount;
        description.title = "Window " + std::to_string(index);
        description.spaces = {1 + index % spaceCount};
        desktop->addWindow(description);
    }
    // One window fills a full-screen Space of its own, which the tick ties to its desktop.
    desktop->setFullScreen(2, true);
    desktop->setCurrentSpace(1);
    desktop->focusWindow(1);

    const auto services = desktop->services();
    const auto model = std::make_shared<WorldModel>();
    const auto refresher = WorldRefresh::create(
        model,
        WorldRefreshServices{services, std::make_shared<WindowEnumeration>(services),
                             std::make_shared<SpaceEnumeration>(services.spaces)},
        executor);
    refresher->refreshTick(executor.wallNow());
    for (auto _ : state) {
        refresher->refreshTick(executor.wallNow());
        benchmark::DoNotOptimize(model->windows.size());
    }
    state.counters["windows"] = static_cast<double>(model->windows.size());
}

// 100 windows stand beside the live desktop's figure (BM_LiveWorldTick).
BENCHMARK(BM_WorldTick)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
