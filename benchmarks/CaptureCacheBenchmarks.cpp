// Speed of keeping window pictures for the hover towers: one 800 x 600 picture judged and shrunk
// to a tower cell (should stay well under 10 ms), and a store plus a look-up in a cache that
// holds 150 items (should stay well under 50 microseconds).
#include "Hosting/Capture/WindowCaptureCache.h"
#include "Hosting/Capture/WindowCaptureSupport.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

void BM_JudgeAndShrinkWindowPicture(benchmark::State& state) {
    const auto picture = std::make_shared<const platform::CapturedImage>(
        platform::SimulatedDesktop::drawnPicture(800, 600));
    for (auto _ : state) {
        const CapturedFrame frame{picture->width, picture->height,
                                  platform::hasRealContent(*picture)};
        auto shrunk = window_capture::downscaledForCache(picture, 240, 180);
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(shrunk);
    }
}
BENCHMARK(BM_JudgeAndShrinkWindowPicture)->Unit(benchmark::kMillisecond);

void BM_CaptureCacheStoreAndLookUp(benchmark::State& state) {
    platform::ManualExecutor clock;
    WindowCaptureCache cache(clock, 32, 150);
    cache.trackLiveWindowCount(150);
    std::vector<ItemIdentity> items;
    for (int index = 0; index < 300; ++index) {
        items.push_back(ItemIdentity{"window:org.example.App:" + std::to_string(index)});
    }
    const auto pixels = std::make_shared<const platform::CapturedImage>(
        platform::SimulatedDesktop::drawnPicture(24, 18));
    for (int index = 0; index < 150; ++index) {
        cache.storeGood(CapturedFrame{240, 180, true}, pixels,
                        items[static_cast<std::size_t>(index)]);
    }
    // Each round stores a new item, which evicts the oldest, and reads another one.
    std::size_t next = 150;
    for (auto _ : state) {
        const auto& item = items[next % items.size()];
        cache.storeGood(CapturedFrame{240, 180, true}, pixels, item, std::chrono::seconds(5));
        benchmark::DoNotOptimize(cache.lastGoodPixels(items[(next + 75) % items.size()]));
        ++next;
    }
    state.counters["held"] = static_cast<double>(cache.heldCount());
}
BENCHMARK(BM_CaptureCacheStoreAndLookUp)->Unit(benchmark::kMicrosecond);

} // namespace
