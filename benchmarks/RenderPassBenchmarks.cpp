// Speed of one refresh of the bar through the render coordinator: resolving the items of a source,
// lowering each into its box, asking the dirty gate and bringing the item views in line (reuse by
// identity, placement at rest). Two cases at 100, 200 and 400 items: nothing changed since the
// last pass (the gate answers clean and no view is touched), and one item's look changed (the
// pass is dirty and every view is reused with its new box). The same two cases run with the bar's
// own stages, whose sizing solves the pressure schedule: 100 items overflow the 1420 points the
// bar may use, so every dirty pass measures each item at the sampled scalars. The active mark at
// the same sizes: moving the focus from one window to another, and a tick on which nothing moved.
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/PlacedItem.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Vorlane/Render/BarRenderStages.h"
#include "Vorlane/Render/ItemViewPlacement.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "benchmarks/RenderBenchmarkSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;
using namespace vorlane::render_bench;

void runNothingChanged(benchmark::State& state, std::shared_ptr<RenderStages> stages) {
    Bar bar(static_cast<int>(state.range(0)), std::move(stages));
    for (auto _ : state) {
        bar.refresh();
    }
    state.counters["views"] = double(bar.coordinator->itemViews().size());
}

void BM_RenderPassNothingChanged(benchmark::State& state) {
    runNothingChanged(state, nullptr);
}
BENCHMARK(BM_RenderPassNothingChanged)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_BarStagesRenderPassNothingChanged(benchmark::State& state) {
    runNothingChanged(state, std::make_shared<BarRenderStages>());
}
BENCHMARK(BM_BarStagesRenderPassNothingChanged)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

// A bar whose middle item's look alternates, so every pass has exactly one changed item.
struct OneItemChanging {
    OneItemChanging(int count, std::shared_ptr<RenderStages> stages)
        : bar(count, std::move(stages)), item(bar.source->items_[bar.source->items_.size() / 2]),
          original(item.render) {}

    void pass() {
        item.render = round++ % 2 == 0 ? changed : original;
        bar.refresh();
    }

    Bar bar;
    SourceItem& item;
    const RenderSpec original;
    const RenderSpec changed = RenderSpec::icon(ImageRef::systemSymbol("macwindow"));
    int round = 0;
};

void runOneItemChanged(benchmark::State& state, std::shared_ptr<RenderStages> stages) {
    OneItemChanging changing(static_cast<int>(state.range(0)), std::move(stages));
    Bar& bar = changing.bar;
    for (auto _ : state) {
        changing.pass();
    }
    state.counters["views"] = double(bar.coordinator->itemViews().size());
    if (const auto& icon = bar.coordinator->sizingOutcome().settledIconSide()) {
        state.counters["iconSide"] = *icon;
    }
}

void BM_RenderPassOneItemChanged(benchmark::State& state) {
    runOneItemChanged(state, nullptr);
}
BENCHMARK(BM_RenderPassOneItemChanged)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_BarStagesRenderPassOneItemChanged(benchmark::State& state) {
    runOneItemChanged(state, std::make_shared<BarRenderStages>());
}
BENCHMARK(BM_BarStagesRenderPassOneItemChanged)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

// What a one-item pass costs as the bar grows: blocks of passes over a bar of 100 items and over
// one of 400, each block timed on its own (the two bars never share a block, so neither evicts
// the other's memory mid-block). A pass that costs what one item costs keeps the 400-item pass
// within 1.5 times the 100-item one, and the 100-item pass under 250 us; the label says whether
// this run met both.
void runOneItemChangedScaling(benchmark::State& state,
                              const std::function<std::shared_ptr<RenderStages>()>& stages) {
    OneItemChanging small(100, stages());
    OneItemChanging large(400, stages());
    constexpr int block = 16;
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    const auto timed = [](OneItemChanging& changing) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < block; ++i) {
            changing.pass();
        }
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        return took.count() / block;
    };
    for (auto _ : state) {
        smallTimes.push_back(timed(small));
        largeTimes.push_back(timed(large));
        state.SetIterationTime((smallTimes.back() + largeTimes.back()) * block / 1e6);
    }
    const auto median = [](std::vector<double> times) {
        std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2),
                         times.end());
        return times[times.size() / 2];
    };
    const double at100 = median(smallTimes);
    const double at400 = median(largeTimes);
    state.counters["us100"] = at100;
    state.counters["us400"] = at400;
    state.counters["ratio400to100"] = at400 / at100;
    const bool met = at400 <= 1.5 * at100 && at100 < 250;
    state.SetLabel(met ? "within 1.5x and 250 us" : "over 1.5x or 250 us");
}

void BM_RenderPassOneItemChangedScaling(benchmark::State& state) {
    runOneItemChangedScaling(state, [] { return std::shared_ptr<RenderStages>(); });
}
BENCHMARK(BM_RenderPassOneItemChangedScaling)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BarStagesRenderPassOneItemChangedScaling(benchmark::State& state) {
    runOneItemChangedScaling(state, [] { return std::make_shared<BarRenderStages>(); });
}
BENCHMARK(BM_BarStagesRenderPassOneItemChangedScaling)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// What every pass does for every item whatever the bar keeps between passes: the source hands
// over its items (sources build fresh values on every poll; this one only copies its list, the
// least any source can do), and the layout manager resolves every placed item. Set beside
// `BM_RenderPassOneItemChanged` at the same sizes, it is the part of a pass's growth with the bar
// that no keeping of results inside the bar can take away.
void BM_RenderPassSourceAndLayoutFloor(benchmark::State& state) {
    ensureGuiApplication();
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    FixedSource source("app.bench.source");
    source.items_ = applicationItems(static_cast<int>(state.range(0)));
    std::vector<PlacedItem> placed;
    placed.reserve(source.items_.size());
    for (const auto& item : source.items_) {
        placed.emplace_back(item.id, item.placement, item.placement.section, item.identity,
                            TextSet{});
    }
    InOrderLayout layout;
    const SectionModel sections{{SectionSpec{"primary"}}, "primary"};
    for (auto _ : state) {
        auto polled = source.items({});
        executor.runUntilIdle();
        benchmark::DoNotOptimize(polled.result());
        auto slots = layout.resolve(placed, sections);
        benchmark::DoNotOptimize(slots);
    }
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_RenderPassSourceAndLayoutFloor)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

// Sizing alone, as the settled layout runs it: the compaction reset, the pressure solve and the
// sizing pushed into the views. Over 1420 points 100 items settle at 0.5 (gaps at their minimum,
// icons at rest), 200 and 400 below it (icons shrunk, measured at every sampled side).
void BM_BarSizing(benchmark::State& state) {
    const auto stages = std::make_shared<BarRenderStages>();
    Bar bar(static_cast<int>(state.range(0)), stages);
    const double available = 1420;
    for (auto _ : state) {
        stages->prepareCompaction(*bar.coordinator, available);
        const BarSizing sizing = stages->solveBarSizing(*bar.coordinator, available);
        stages->applyBarSizing(*bar.coordinator, sizing);
        benchmark::DoNotOptimize(sizing.scalar);
    }
    state.counters["views"] = double(bar.coordinator->itemViews().size());
    state.counters["iconSide"] = bar.coordinator->sizingOutcome().settledIconSide().value_or(0);
}
BENCHMARK(BM_BarSizing)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

// Placement alone over the settled layout of the last pass: every view placed along the bar and
// its frame set. With overlap on, every view is also re-stacked around the raised one.
void BM_ItemViewPlacement(benchmark::State& state) {
    Bar bar(static_cast<int>(state.range(0)));
    const RenderCoordinator& render = *bar.coordinator;
    if (state.range(1) != 0) {
        // Neighbours overlap, as a sizing with negative gaps leaves them.
        RestingRenderStages resting;
        BarSizing sizing = resting.solveBarSizing(*bar.coordinator, 0);
        for (auto& gap : sizing.pairGaps) {
            gap = -4;
        }
        resting.applyBarSizing(*bar.coordinator, sizing);
    }
    const auto container = bar.coordinator->dependencies().substrate->itemContainerView();
    const auto layout = render.settled().layout();
    for (auto _ : state) {
        ItemViewPlacement::placeItemViews(*bar.coordinator, layout, *container, 0.18);
    }
    state.counters["views"] = double(render.placement().basePlacedFrames().size());
}
BENCHMARK(BM_ItemViewPlacement)
    ->Args({100, 0})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

void BM_MarkActiveItemFocusMoves(benchmark::State& state) {
    const auto focus = std::make_shared<FocusOrder>();
    const auto stages = std::make_shared<BarRenderStages>();
    Bar bar(static_cast<int>(state.range(0)), stages, focus);
    const ItemIdentity first{"window:org.example.App1:1"};
    const ItemIdentity second{"window:org.example.App2:1"};
    int round = 0;
    for (auto _ : state) {
        focus->focus = {round++ % 2 == 0 ? first : second};
        stages->markActiveItem(*bar.coordinator);
    }
    state.counters["views"] = double(bar.coordinator->itemViews().size());
}
BENCHMARK(BM_MarkActiveItemFocusMoves)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_MarkActiveItemNothingMoved(benchmark::State& state) {
    const auto focus = std::make_shared<FocusOrder>();
    focus->focus = {ItemIdentity{"window:org.example.App1:1"}};
    const auto stages = std::make_shared<BarRenderStages>();
    Bar bar(static_cast<int>(state.range(0)), stages, focus);
    for (auto _ : state) {
        stages->markActiveItem(*bar.coordinator);
    }
    state.counters["views"] = double(bar.coordinator->itemViews().size());
}
BENCHMARK(BM_MarkActiveItemNothingMoved)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
