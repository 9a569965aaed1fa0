// Speed of the bar's layout as the render pass runs it: the size solve over the items' extent
// functions, the arrangement of the bar's slots at the chosen scalar and the condensing of a run
// that still does not fit; the leaf frames of every item's look; the worst case of the size
// solve, where every item brings breakpoints of its own and nothing fits until the smallest
// scalar; and the pressure solve of the bar's items over measures already taken, with and without
// labels to drop. Each runs at 100, 200 and 400 items (the solves also at 500) so the growth of
// the cost shows. Targets: the layout of 100 items under 50 µs, the worst-case solve of 500 under
// 200 µs and growing as n log n, the pressure solve of 400 items under 1 ms.
#include "Engine/Layout/FlexArrangement.h"
#include "Engine/Layout/ItemSizeSolver.h"
#include "Engine/Layout/OverflowResolver.h"
#include "Engine/Layout/SizeSolving.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vorlane;
using Breakpoint = ExtentFunction::Breakpoint;

// The shared icon function of the bar's items: 24 points at the smallest, 64 at full size.
ExtentFunction iconFunction() {
    return ExtentFunction::table(
        {Breakpoint(0, {24, 24}), Breakpoint(0.5, {40, 40}), Breakpoint(1, {64, 64})});
}

// An item's look: an icon over a caption, in a column with a little padding.
FlexBox itemLook(int index) {
    FlexBox look;
    look.direction = Axis::column;
    look.gap = 2;
    look.padding = FlexPadding{4, 4, 6, 6};
    look.align = CrossAlign::center;
    look.children = {
        FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol("app"), 48))},
        FlexChild{0, FlexContent::leaf(Leaf::label("Item " + std::to_string(index)))}};
    return look;
}

platform::Size measure(const Leaf& leaf) {
    if (const auto* image = leaf.as<Leaf::Image>()) {
        const double side = image->size.value_or(32);
        return {side, side};
    }
    return {7.0 * static_cast<double>(leaf.as<Leaf::Label>()->text.size()), 14};
}

// The bar's part of a render pass for n items on a 1440-point edge: solve, arrange, condense.
void BM_BarLayout(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<ExtentDeclaration> declarations(n,
                                                      ExtentDeclaration::function(iconFunction()));
    FlexBox bar;
    bar.gap = 4;
    bar.padding = FlexPadding{8, 8, 4, 4};
    bar.align = CrossAlign::end;
    bar.justify = MainAlign::center;
    bar.children.resize(n);
    const double available = 1440 - 16;
    const auto gap = [](std::int64_t, double scalar) { return 2 + 2 * scalar; };
    for (auto _ : state) {
        const auto solved = SizeSolve::solve(declarations, Axis::row, gap, available);
        bar.gap = gap(0, solved.scalar);
        const auto arranged = arrange(bar, available, solved.sizes);
        const auto resolution = OverflowResolver::resolve(
            {SizeSolve::mainComponents(solved.sizes, Axis::row), bar.gap, std::nullopt, available});
        benchmark::DoNotOptimize(arranged.frames.data());
        benchmark::DoNotOptimize(resolution.isFits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
    state.SetComplexityN(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_BarLayout)->Arg(100)->Arg(200)->Arg(400)->Complexity();

// The frames of every leaf of a bar whose n items each show an icon and a caption.
void BM_BarLeafFrames(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    FlexBox bar;
    bar.gap = 4;
    for (int i = 0; i < n; ++i) {
        bar.children.push_back(FlexChild{0, FlexContent::box(itemLook(i))});
    }
    const LeafExtent leafExtent = measure;
    for (auto _ : state) {
        const auto frames = arrangedLeafFrames(bar, platform::Size{1e6, 80}, leafExtent);
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_BarLeafFrames)->Arg(100)->Arg(200)->Arg(400)->Complexity();

// Every item has a breakpoint of its own, so there are n + 2 candidates, and the bar is too short
// for any of them: the search strides down to the smallest candidate.
void BM_SizeSolveWorstCase(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<ExtentDeclaration> declarations;
    declarations.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double own = (static_cast<double>(i) + 0.5) / static_cast<double>(n);
        declarations.push_back(ExtentDeclaration::function(ExtentFunction::table(
            {Breakpoint(0, {24, 24}), Breakpoint(own, {40, 40}), Breakpoint(1, {64, 64})})));
    }
    const auto gap = [](std::int64_t, double scalar) { return 2 + 2 * scalar; };
    for (auto _ : state) {
        const auto solved = SizeSolve::solve(declarations, Axis::row, gap, 100);
        benchmark::DoNotOptimize(solved.sizes.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
    state.SetComplexityN(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_SizeSolveWorstCase)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);

// Every item an icon with a caption of 40 points; the measures answer at once, as the render
// pass's do once each item is lowered for the pass.
class CaptionedIcons final : public SizingMeasures {
public:
    std::optional<platform::Size> measure(std::size_t, bool labelsDropped, double iconSide,
                                          double) override {
        return platform::Size{iconSide + (labelsDropped ? 0 : 40), iconSide};
    }
    bool drawsBareIcon(std::size_t, bool labelsDropped) override { return labelsDropped; }
    bool drawsLabel(std::size_t, bool labelsDropped) override { return !labelsDropped; }
    double facingBadgeFloor(std::size_t, double, double) override { return 0; }
    platform::Size currentExtent(std::size_t) override { return {36, 36}; }
};

// The pressure solve of n captioned icons on a 1420-point bar: none fit with their labels, 100
// fit without them once the gaps overlap, 200 and more shrink their icons too.
void BM_ItemPressureSolve(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<SizingItem> items(n, SizingItem{PairSide{"primary", false, false}, false});
    SizingSettings settings;
    settings.itemSize = 36;
    settings.gapMinimum = -3.375;
    settings.showsItemLabels = true;
    settings.standardHover = true;
    CaptionedIcons measures;
    for (auto _ : state) {
        const auto solution = ItemSizeSolver::solveBarSizing(items, settings, measures, 1420);
        benchmark::DoNotOptimize(solution.sizing.scalar);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
    state.SetComplexityN(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_ItemPressureSolve)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

} // namespace
