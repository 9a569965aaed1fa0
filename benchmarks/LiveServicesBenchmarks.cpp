// Speed of the live window service's listing, which every resolution pass of the window chain
// asks for: the current desktop's admitted windows turned into window records, titles and the
// minimized-window ledger's answers included. It runs on the main thread with the bar waiting,
// so 300 windows on 4 desktops (75 listed) should take well under a millisecond; 1,000 windows
// are measured to see how it grows.
#include "Hosting/Services/LiveWindowService.h"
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

class AllGranted final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind) const override { return true; }
};

void BM_LiveCurrentWindows(benchmark::State& state) {
    const auto windowCount = static_cast<int>(state.range(0));
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    const auto desktop = platform::SimulatedDesktop::create();
    for (int space = 0; space < spaceCount; ++space) {
        desktop->addDesktopSpace();
    }
    for (int application = 0; application < applicationCount; ++application) {
        desktop->addApplication(100 + application, "org.example.App" + std::to_string(application));
    }
    for (int index = 0; index < windowCount; ++index) {
        platform::SimulatedWindowDescription description;
        description.pid = 100 + index % applicationCount;
        description.title = "Window " + std::to_string(index);
        description.spaces = {1 + index % spaceCount};
        const auto number = desktop->addWindow(description);
        if (index % 10 == 0) {
            desktop->setMinimized(number, true);
        }
    }
    const auto services = desktop->services();
    const LiveDesktop live{services, std::make_shared<WindowEnumeration>(services),
                           std::make_shared<SpaceEnumeration>(services.spaces)};
    const auto model = std::make_shared<WorldModel>();
    {
        const auto refresher = WorldRefresh::create(
            model, WorldRefreshServices{services, live.windows, live.spaces}, executor);
        refresher->refreshTick(executor.wallNow());
        refresher->noteEdge(executor.wallNow());
        executor.runUntilIdle();
    }
    const auto ledger = MinimizedWindowLedger::create(services, 1);
    ledger->start();
    const auto service =
        LiveWindowService::create(std::make_shared<AllGranted>(), model, nullptr, live, ledger);
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto windows = service->currentWindows();
        listed = windows.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = static_cast<double>(listed);
    ledger->stop();
    platform::setMainExecutor(nullptr);
}

BENCHMARK(BM_LiveCurrentWindows)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
