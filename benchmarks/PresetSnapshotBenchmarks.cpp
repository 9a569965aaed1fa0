// Speed of reading the live configuration as one envelope and writing it out: the snapshot of
// 30 extensions' settings bags with their encoded bytes, and the bar state beside it carrying
// 200 placement overrides, as every save, retained version and export does.
#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Storage/UserDefaults.h"
#include "Vorlane/Presets/PresetCoordinator.h"
#include "tests/Vorlane/Presets/PresetPartsSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace vorlane;

// Answers false for every material name, so the coordinator's material port needs no real
// materials behind it.
class NothingRealizable final : public BarMaterialRealizing {
public:
    bool isRealizable(const std::string&) const override { return false; }
};

void BM_LiveSnapshotPlusExport(benchmark::State& state) {
    platform::markMainThread();
    platform::ManualExecutor executor;
    auto resolution =
        ResolutionHost::create(std::make_shared<FlexLayoutManager>(),
                               SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"},
                               std::make_shared<CoalescingWindow>());
    auto settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
    for (int e = 0; e < 30; ++e) {
        SettingsBag bag;
        for (int k = 0; k < 8; ++k) {
            // Values run from 0.5 to 7.5 in each bag, making 240 settings over the 30 extensions.
            bag.values.emplace("key-" + std::to_string(k), SettingsValue::real(0.5 + k));
        }
        // The numbered id keeps the bags apart, so each seed call fills a different extension's
        // settings.
        settings->seed(std::move(bag), "app.vorlane.bench-" + std::to_string(e));
    }
    std::vector<PresetOverride> pins;
    for (std::int64_t o = 0; o < 200; ++o) {
        // Every override has its own identity, from "app:0" to "app:199", and its own pinned
        // position, so no two of them describe the same item.
        pins.push_back(PresetOverride{ContextKey::everywhere(), "app.vorlane.windows",
                                      ItemIdentity{"app:" + std::to_string(o)},
                                      Placement{"primary", ItemPlacement::pinned(o)}});
    }
    // The overrides go into the same resolution host that is handed to the coordinator's parts
    // below, as the seeded settings store is. Seeding other instances would leave the snapshot
    // without this load.
    ConfigSeeder::applyOverrides(pins, resolution->overrides());

    const auto ledger = std::make_shared<StoreDamageLedger>();
    auto parts = test_support::presetPartsOverFreshStores(settings, resolution, ledger);
    parts.materials = std::make_shared<NothingRealizable>();
    parts.history = std::make_shared<HistoryStore>(std::filesystem::temp_directory_path());
    parts.defaults = std::make_shared<platform::InMemoryUserDefaults>();
    // The parts hold a plain pointer to this local. The executor is declared before the
    // coordinator, so it is destroyed after it.
    parts.executor = &executor;
    // Both locations are placeholders under a directory that is not expected to exist, so the
    // benchmark does not depend on a user's own files.
    parts.configURL = [] { return std::filesystem::path("/nonexistent/config.vorlanepreset"); };
    parts.stateURL = [] { return std::filesystem::path("/nonexistent/state.json"); };
    const auto coordinator = PresetCoordinator::create(std::move(parts));

    std::size_t bytes = 0;
    for (auto _ : state) {
        // One timed pass takes a fresh envelope, encodes it and reads the bar state. Building the
        // stores and the coordinator stays outside the measurement.
        const PresetEnvelope envelope = coordinator->liveSnapshot();
        const auto encoded =
            PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
        // The bar state is read separately and is not passed to the export, so its cost is in the
        // time but its size is not in the configBytes counter.
        const BarState barState = coordinator->liveBarState();
        benchmark::DoNotOptimize(barState);
        // Keeps the size of the latest export, which is reported once the loop has ended.
        bytes = encoded.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["configBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LiveSnapshotPlusExport)->Unit(benchmark::kMicrosecond);

} // namespace
