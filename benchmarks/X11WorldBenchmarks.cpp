// Speed of one world refresh tick over the live X11 desktop: 100 real windows (ten client
// programs of ten windows each) under the X server the environment names, to set beside the
// simulated desktop's figure (BM_WorldTick/100). The tick reads the event-fed cache, so it must
// cost no round trip to the server when nothing changed. Skipped without a display that runs an
// EWMH window manager (run it under scripts/with-x11-desktop).
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/X11/X11Desktop.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;
using namespace std::chrono_literals;

constexpr int clientCount = 10;
constexpr int windowsPerClient = 10;

// The desktop and its 100 windows, made once for every run of the benchmark, so that no run
// measures the window manager still handling the windows of the one before.
struct LiveDesktop {
    std::shared_ptr<platform::x11::X11Desktop> desktop;
    std::vector<std::unique_ptr<test_support::ChildProcess>> clients;
};

LiveDesktop& liveDesktop() {
    static LiveDesktop live = [] {
        LiveDesktop made;
        made.desktop = std::getenv("DISPLAY") ? platform::x11::X11Desktop::connect() : nullptr;
        if (!made.desktop) {
            return made;
        }
        for (int index = 0; index < clientCount; ++index) {
            made.clients.push_back(std::make_unique<test_support::ChildProcess>(
                std::vector<std::string>{VORLANE_X11_TEST_CLIENT, "--title",
                                         "Bench " + std::to_string(index), "--count",
                                         std::to_string(windowsPerClient)}));
        }
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        const auto windowCount = [&] {
            const auto list = made.desktop->windowList(platform::WindowListScope::all);
            return list ? list->size() : std::size_t{0};
        };
        while (windowCount() < clientCount * windowsPerClient &&
               std::chrono::steady_clock::now() < deadline) {
            made.desktop->waitForEvents(200ms);
        }
        // Let the window manager finish placing them: until a turn brings no event (bounded).
        for (int turn = 0; turn < 100 && made.desktop->waitForEvents(100ms); ++turn) {
        }
        return made;
    }();
    return live;
}

void BM_LiveWorldTick(benchmark::State& state) {
    const auto desktop = liveDesktop().desktop;
    if (!desktop) {
        state.SkipWithError("no X11 display with an EWMH window manager");
        for (auto _ : state) {
        }
        return;
    }
    platform::ManualExecutor executor;
    const auto services = desktop->services();
    const auto model = std::make_shared<WorldModel>();
    const auto refresher = WorldRefresh::create(
        model,
        WorldRefreshServices{services, std::make_shared<WindowEnumeration>(services),
                             std::make_shared<SpaceEnumeration>(services.spaces)},
        executor);
    refresher->refreshTick(executor.wallNow());
    const auto tripsBefore = desktop->roundTrips();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        refresher->refreshTick(executor.wallNow());
        benchmark::DoNotOptimize(model->windows.size());
        ++ticks;
    }
    state.counters["windows"] = static_cast<double>(model->windows.size());
    state.counters["roundTripsPerTick"] =
        ticks == 0
            ? 0.0
            : static_cast<double>(desktop->roundTrips() - tripsBefore) / static_cast<double>(ticks);
}

BENCHMARK(BM_LiveWorldTick)->Unit(benchmark::kMicrosecond);

} // namespace
