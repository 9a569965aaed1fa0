// Speed of a hover tower's panel. One step of its pointer poll while the pointer moves: the 24
// cells' frames and chips converted into the panel, the hit test, each cell's hover and chip
// brought in line, and the report of the hovered cell; the pointer goes back and forth between
// two cells, so every step changes the hover of two of them. Target: one hover decision under
// 20 µs. And the panel's part of a first paint of 24 windows (reported with the tower's first
// paint, whose target is under 3 ms).
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Screens.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Towers/TowerHoverPoll.h"
#include "benchmarks/BenchmarkApplication.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

class NoExtents final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf&, Axis) const override {
        return ExtentDeclaration::constant({0, 0});
    }
};

void ensureGuiApplication() {
    vorlane::bench::ensureWidgetApplication();
}

void BM_TowerHoverDecision(benchmark::State& state) {
    ensureGuiApplication();
    platform::markMainThread();
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    {
        // Six cells of 236 × 166 to a line, four lines.
        platform::Panel panel(platform::PanelStyle{}, {{0, 0}, {6 * 236, 4 * 166}});
        std::vector<std::shared_ptr<BoxItemView>> cells;
        for (int i = 0; i < 24; ++i) {
            BoxItemView::Parameters p;
            p.identity = ItemIdentity{"window:org.example.Notes:" + std::to_string(i + 1)};
            p.measurer = std::make_shared<NoExtents>();
            p.hoverDrivenExternally = true;
            p.onClose = [](const ItemIdentity&) {};
            auto cell = BoxItemView::make(std::move(p));
            cell->applyResolvedBox(
                ResolvedBox{FlexBox{}, BoxDecoration{}, std::nullopt, std::nullopt});
            cell->setFrame({{236.0 * (i % 6), 166.0 * (i / 6)}, {236, 166}});
            panel.contentView()->addSubview(cell);
            cells.push_back(cell);
        }
        panel.contentView()->layoutSubtreeIfNeeded();
        TowerHoverPoll poll(executor);
        poll.setTargets(cells);
        poll.start(panel.contentView());
        std::size_t reports = 0;
        poll.onHoveredRowChanged = [&](const std::optional<ItemIdentity>&) { ++reports; };
        platform::Point pointer{100, 100};
        platform::EventMonitors::shared().setMouseLocationReader([&] { return pointer; });
        bool toggle = false;
        for (auto _ : state) {
            toggle = !toggle;
            pointer = toggle ? platform::Point{1200, 600} : platform::Point{100, 100};
            poll.tick();
        }
        benchmark::DoNotOptimize(reports);
        poll.stop();
        platform::EventMonitors::shared().setMouseLocationReader({});
    }
    executor.runUntilIdle();
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_TowerHoverDecision);

} // namespace

// The panel's part of a tower's first paint: 24 window children with their pictures at hand
// planned, made into cells, laid out along the bar and installed, and the panel drawn once.
void BM_TowerPresentGrid(benchmark::State& state) {
    ensureGuiApplication();
    platform::markMainThread();
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    {
        auto screens = std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
            {{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1080}}, 1, "primary"}});
        auto tower = HoverTower::make(std::make_shared<NoExtents>(), HoverTowerGeometry::defaults(),
                                      screens, executor);
        tower->anchorScreenRect = {{940, 0}, {40, 40}};
        tower->barScreenRect = platform::Rect{{0, 0}, {1920, 40}};
        std::vector<TowerChild> children;
        for (int i = 0; i < 24; ++i) {
            TowerChild child;
            child.identity = ItemIdentity{"window:org.example.Notes:" + std::to_string(i + 1)};
            platform::Bitmap pixels = platform::Bitmap::blank(220, 150, 1);
            std::fill(pixels.pixels.begin(), pixels.pixels.end(), 0xFF3060A0u + std::uint32_t(i));
            child.image = platform::Image(std::move(pixels));
            child.appIcon = platform::Image(platform::Bitmap::blank(32, 32, 1));
            child.capabilityKeys = {"activate", "app.vorlane.window.close"};
            RenderAttributes attributes;
            attributes.label = "Notes " + std::to_string(i + 1);
            child.render = RenderSpec::composed(attributes);
            child.thumbnailSize = {220, 150};
            children.push_back(std::move(child));
        }
        // Arg 1: shown, so installing the grid draws the panel, and drawn once more.
        if (state.range(0) == 1) {
            tower->provisionSubSurface();
        }
        for (auto _ : state) {
            benchmark::DoNotOptimize(tower->presentGrid(children));
            if (state.range(0) == 1) {
                tower->panel().display();
            }
        }
        tower->retractSubSurface();
    }
    executor.runUntilIdle();
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_TowerPresentGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
