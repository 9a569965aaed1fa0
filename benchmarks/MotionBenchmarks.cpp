// Speed of the motion step of one pass over a 100-item bar: the decisions for every item, ten of
// them gliding (their targets alternate between two places five points apart, so every step
// glides them again) and ninety set where they already stand, with the records and the reserve
// check the step keeps. Rendering is not part of it.
#include "Vorlane/Render/ItemMotion.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "benchmarks/RenderBenchmarkSupport.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

using namespace vorlane;
using namespace vorlane::render_bench;

void BM_MotionStepWithGlides(benchmark::State& state) {
    const auto items = static_cast<std::size_t>(state.range(0));
    const auto gliding = static_cast<std::size_t>(state.range(1));
    Bar bar(static_cast<int>(items));
    const FrameMotionPolicy::Frames rest = bar.coordinator->placement().shownFrames();
    FrameMotionPolicy::Frames moved = rest;
    std::size_t shifted = 0;
    for (auto& [identity, frame] : moved) {
        if (shifted++ == gliding) {
            break;
        }
        frame = frame.offsetBy(5, 0);
    }
    bool out = false;
    for (auto _ : state) {
        out = !out;
        ItemMotion::applyItemMotion(*bar.coordinator, out ? moved : rest, 0.18, 44);
    }
    state.counters["views"] = double(bar.coordinator->itemViews().size());
}
BENCHMARK(BM_MotionStepWithGlides)->Args({100, 10})->Unit(benchmark::kMicrosecond);

} // namespace
