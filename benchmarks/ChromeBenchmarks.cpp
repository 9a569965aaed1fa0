// Speed of the auto-hide pointer watches: one 16 ms turn of the reveal watch while the bar is
// back and the pointer rests at the edge, and one pointer move seen by the hold watch while the
// bar is shown and the pointer stays in its hold region (a held bar samples on motion alone).
// Each turn includes the executor's own wake-up.
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Chrome/ChromeCoordinator.h"
#include "benchmarks/RenderBenchmarkSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace vorlane;
using namespace std::chrono_literals;

class FixedChrome final : public ChromeStrategy {
public:
    ChromeConfig chrome() override { return ChromeConfig{}; }
};

class StillHost final : public ChromeHost {
public:
    DockEdge edge() const override { return DockEdge{}; }
    void setEdge(const DockEdge&) override {}
    ScreenMetrics screen() const override { return metrics; }
    double barThickness() override { return 44; }
    std::optional<double> settledContentExtent() const override { return std::nullopt; }
    std::optional<ItemIdentity> openTowerGroup() const override { return std::nullopt; }
    void setCanvasConcealed(bool) override {}
    void loadChromeFeature(const ChromeConfig&) override {}
    void dockedFrameChanged() override {}

    ScreenMetrics metrics{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}};
};

// An auto-hidden bar on virtual time with a scripted pointer.
struct AutoHiddenBar {
    AutoHiddenBar() {
        render_bench::ensureGuiApplication();
        platform::setMainExecutor(&executor);
        resolution = ResolutionHost::create(
            std::make_shared<FlexLayoutManager>(),
            SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"},
            std::make_shared<CoalescingWindow>());
        settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
        registry = ChromeStrategyRegistry::create();
        token = registry->registerStrategy(std::make_shared<FixedChrome>());
        substrate = std::make_shared<BarPanelSubstrate>(
            DockEdge{}, host->metrics, 44,
            BarPanelSubstrate::Services{[] { return true; }, nullptr});
        coordinator = ChromeCoordinator::create(
            {substrate, settings, registry, nullptr, &executor, [this] { return pointer; }});
        coordinator->setHost(host);
        const auto writer = settings->writer();
        auto written = writer->setString("true", "auto-hide", builtin::chrome);
        auto reach = writer->setString("100", "auto-hide-reach", builtin::chrome);
        executor.runUntilIdle();
        coordinator->applyChrome(std::nullopt);
        coordinator->applyPresence();
        executor.runUntilIdle();
    }
    ~AutoHiddenBar() {
        coordinator.reset();
        executor.runUntilIdle();
        platform::setMainExecutor(nullptr);
    }

    // The pointer moved, as the desktop reports a move over another program's window.
    void movePointer(platform::Point point) {
        pointer = point;
        platform::Event moved;
        moved.type = platform::EventType::mouseMoved;
        moved.locationInWindow = point;
        platform::EventMonitors::shared().dispatchGlobal(moved);
    }

    platform::ManualExecutor executor;
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<ChromeStrategyRegistry> registry;
    std::shared_ptr<platform::Disposable> token;
    std::shared_ptr<StillHost> host = std::make_shared<StillHost>();
    std::shared_ptr<BarPanelSubstrate> substrate;
    std::shared_ptr<ChromeCoordinator> coordinator;
    platform::Point pointer{700, 400};
};

void BM_AutoHideRevealTick(benchmark::State& state) {
    AutoHiddenBar bar;
    bar.movePointer({700, 1});
    bar.executor.advanceBy(600ms);
    for (auto _ : state) {
        bar.executor.advanceBy(16ms);
    }
    if (!bar.coordinator->pollsThePointer() || bar.substrate->concealment().isSlidOffEdge) {
        state.SkipWithError("the reveal watch did not sample a bar the pointer brought back");
    }
}
BENCHMARK(BM_AutoHideRevealTick);

void BM_AutoHideHoldTick(benchmark::State& state) {
    AutoHiddenBar bar;
    bar.movePointer({700, 1});
    bar.executor.advanceBy(600ms);
    // Off the bar but inside the hold region, which reaches a bar's depth beyond it.
    bar.movePointer({700, 70});
    bar.executor.advanceBy(32ms);
    for (auto _ : state) {
        bar.movePointer({700, 70});
        bar.executor.runUntilIdle();
    }
    if (!bar.coordinator->isHoldWatchRunning() || bar.substrate->concealment().isSlidOffEdge) {
        state.SkipWithError("the hold watch did not run over a shown bar");
    }
}
BENCHMARK(BM_AutoHideHoldTick);

} // namespace
