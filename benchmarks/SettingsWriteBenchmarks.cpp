// Speed of one settings write as the user makes it: recorded in the undo stack, stored by its
// apply task, applied live (an extension the bar only refreshes for) and the bar refreshed through
// the render coordinator, with 100 items on the bar. The settle of the burst is not part of it.
#include "Vorlane/Settings/SettingsCoordinator.h"
#include "benchmarks/RenderBenchmarkSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace vorlane;
using namespace vorlane::render_bench;

// Refreshes the bar for every live apply; everything else does nothing.
class RefreshingBar final : public SettingsBarHost,
                            public SettingsPresetSteps,
                            public SettingsLiveBar,
                            public SettingsSectionSource {
public:
    explicit RefreshingBar(Bar& bar) : bar_(&bar) {}
    void clearActivePresetName() override {}
    bool groupedActive() const override { return false; }
    void reloadSourceExtensions() override {}
    std::map<std::string, std::string> sectionProviderNames() const override { return {}; }
    std::vector<DeclaredCommand> declaredCommands() const override { return {}; }
    std::optional<BarMaterial> pinnedMaterial() const override { return std::nullopt; }
    void setPinnedMaterial(std::optional<BarMaterial>) override {}
    void scheduleConfigurationPersist() override { ++saves; }
    void mintAutomaticVersion() override {}
    platform::Task<void> applyRestorePoint(BarRestorePoint) override { co_return; }
    platform::Task<void> applyReset(BarResetScope) override { co_return; }
    void requestRefresh() override {
        ++refreshes;
        // Started now, run by the same turns of the executor as the write's own tasks.
        pending_ = bar_->coordinator->refresh();
    }
    void resetDirtyGate() override {}
    void relayoutActiveIndicators() override {}
    void loadChromeExtension() override {}
    void applyPresence() override {}
    void showRegionPreview() override {}
    void chromeChanged() override {}
    void dismissTower() override {}
    void installPointerMoveMonitors() override {}
    void installKeymapMonitor() override {}
    void reloadFocus() override {}
    void disableFocus() override {}
    void applyFocus() override {}
    SectionModel assemble(const std::vector<std::string>&, MainAlign) const override { return {}; }
    std::vector<SectionEntry> entries() const override { return {}; }

    long long saves = 0;
    long long refreshes = 0;

private:
    Bar* bar_;
    std::optional<platform::Task<bool>> pending_;
};

void BM_WriteSettingThroughApplyAndRefresh(benchmark::State& state) {
    Bar bar(static_cast<int>(state.range(0)));
    auto settings = std::make_shared<SettingsStore>(bar.host->sourceRegistry());
    auto ports = std::make_shared<RefreshingBar>(bar);
    auto coordinator = SettingsCoordinator::create(settings, ports, bar.host, bar.executor);
    coordinator->connect(SettingsLinks{ports, ports, ports, {}});
    long long round = 0;
    for (auto _ : state) {
        coordinator->writeSetting("app.bench.source", "size", std::to_string(round++ % 2));
        bar.executor.runUntilIdle();
    }
    state.counters["refreshes"] = double(ports->refreshes) / double(round);
    state.counters["views"] = double(bar.coordinator->itemViews().size());
}
BENCHMARK(BM_WriteSettingThroughApplyAndRefresh)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
