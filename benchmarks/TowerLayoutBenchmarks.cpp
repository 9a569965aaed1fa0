// Speed of a hover tower's layout as its opening computes it: the fitted content scale, which
// balances the lines once per candidate scale (13 candidates from 1 down to the 0.4 floor), and
// the grid filled along the bar at the scale found. Each runs at 8, 24 and 64 windows with
// varied cell sizes, six to a line, on a screen where nothing fits until a small scale, so every
// candidate is tried. Target: a tower of 24 windows laid out in under 1 ms.
#include "Strategies/Towers/HoverTowerGridLayout.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace vorlane;

std::vector<platform::Size> captions(std::size_t n) {
    return std::vector<platform::Size>(n, platform::Size{16, 28});
}

// Previews of varied shapes, so the balancing has real choices to make.
std::vector<platform::Size> previews(std::size_t n) {
    std::vector<platform::Size> sizes;
    for (std::size_t i = 0; i < n; ++i) {
        sizes.push_back(platform::Size{160.0 + static_cast<double>((i * 37) % 90),
                                       100.0 + static_cast<double>((i * 23) % 50)});
    }
    return sizes;
}

void BM_TowerFittedScale(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto fixed = captions(n);
    const auto scalable = previews(n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(HoverTowerGridLayout::fittedContentScale(
            fixed, scalable, Orientation::horizontal, 900, 300, 6,
            HoverTowerGridLayout::contentScaleFloor));
    }
}
BENCHMARK(BM_TowerFittedScale)->Arg(8)->Arg(24)->Arg(64);

void BM_TowerOpeningLayout(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto fixed = captions(n);
    const auto scalable = previews(n);
    for (auto _ : state) {
        const double scale = HoverTowerGridLayout::fittedContentScale(
            fixed, scalable, Orientation::horizontal, 900, 300, 6,
            HoverTowerGridLayout::contentScaleFloor);
        std::vector<platform::Size> cells;
        for (std::size_t i = 0; i < n; ++i) {
            cells.push_back(platform::Size{fixed[i].width + scale * scalable[i].width,
                                           fixed[i].height + scale * scalable[i].height});
        }
        benchmark::DoNotOptimize(HoverTowerGridLayout::layAlongBar(
            cells, Orientation::horizontal, 900, 6, HoverTowerAlignment::center));
    }
}
BENCHMARK(BM_TowerOpeningLayout)->Arg(8)->Arg(24)->Arg(64);

} // namespace
