// Speed of one step of a hover tower's pointer poll while the pointer moves: the 24 cells'
// frames and chips converted into the panel, the hit test, each cell's hover and chip brought in
// line, and the report of the hovered cell. The pointer goes back and forth between two cells,
// so every step changes the hover of two of them. Target: one hover decision under 20 µs.
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Towers/TowerHoverPoll.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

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
    static int argc = 1;
    static char name[] = "VorlaneBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        static QGuiApplication app(argc, argv);
    }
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
