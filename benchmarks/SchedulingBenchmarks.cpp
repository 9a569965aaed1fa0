// Cost of the virtual-time executor's queue: posting a burst of work and draining it.
#include "Platform/Scheduling/ManualExecutor.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_ManualExecutorPostAndDrain10k(benchmark::State& state) {
    constexpr int kItems = 10'000;
    vorlane::platform::ManualExecutor executor;
    std::uint64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            executor.post([&sum, i] { sum += static_cast<std::uint64_t>(i); });
        }
        executor.runUntilIdle();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ManualExecutorPostAndDrain10k);

} // namespace
