// Speed of loading a shared package as large as a package may be (4 MiB): reading it, decoding
// it, leaving out its undeclared settings, reviewing it against the live configuration, narrowing
// it to the parts offered and laying it over the live configuration, up to the apply. The review
// alert is left out: the parts offered are kept as they are.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/PresetFileBytes.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Storage/UserDefaults.h"
#include "Vorlane/Presets/PresetCoordinator.h"
#include "tests/Vorlane/Presets/PresetPartsSupport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace vorlane;

class NothingRealizable final : public BarMaterialRealizing {
public:
    bool isRealizable(const std::string&) const override { return false; }
};

constexpr int extensionCount = 30;
constexpr int keyCount = 8;

std::string extensionID(int index) {
    return "app.vorlane.bench-" + std::to_string(index);
}

// One settings page per extension, each row bound to one of its keys.
std::vector<SettingsRenderedDestination> benchDestinations() {
    std::vector<SettingsRenderedDestination> destinations;
    for (int e = 0; e < extensionCount; ++e) {
        SettingsSection section{"Section", {}};
        for (int k = 0; k < keyCount; ++k) {
            SettingsToggle toggle;
            toggle.label = "Key " + std::to_string(k);
            toggle.binding = SettingsBinding{"key-" + std::to_string(k), std::nullopt};
            section.rows.push_back(SettingsRow::toggle(std::move(toggle)));
        }
        destinations.push_back(
            SettingsRenderedDestination{extensionID(e),
                                        "Page " + std::to_string(e),
                                        std::nullopt,
                                        {OwnedSettingsSection{extensionID(e), std::move(section)}},
                                        std::nullopt});
    }
    return destinations;
}

// The live configuration's envelope with every key of every extension set to random text of
// `length` characters, as a package.
std::vector<std::uint8_t> packageOf(const PresetEnvelope& live, std::size_t length) {
    std::mt19937 random(7);
    static constexpr char alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
    std::uniform_int_distribution<int> pick(0, 63);
    PresetEnvelope file = live;
    for (auto& selection : file.config.extensionSettings) {
        for (auto& [key, value] : selection.settings.values) {
            std::string text(length, ' ');
            for (auto& c : text) {
                c = alphabet[pick(random)];
            }
            value = SettingsValue::text(std::move(text));
        }
    }
    file.meta = PresetMeta{"Large", "Bench", "As large as a package may be", std::nullopt};
    return PresetPackage::write(
        PresetEnvelopeIO::exportPreset(file.config, file.lockfile, file.meta));
}

void BM_ImportLargestSharedPackageUpToTheApply(benchmark::State& state) {
    platform::markMainThread();
    platform::ManualExecutor executor;
    auto resolution =
        ResolutionHost::create(std::make_shared<FlexLayoutManager>(),
                               SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"},
                               std::make_shared<CoalescingWindow>());
    auto settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
    for (int e = 0; e < extensionCount; ++e) {
        SettingsBag bag;
        for (int k = 0; k < keyCount; ++k) {
            bag.values.emplace("key-" + std::to_string(k), SettingsValue::text("live"));
        }
        settings->seed(std::move(bag), extensionID(e));
    }
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vorlane-import-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    const auto ledger = std::make_shared<StoreDamageLedger>();
    auto parts = test_support::presetPartsOverFreshStores(settings, resolution, ledger);
    parts.materials = std::make_shared<NothingRealizable>();
    parts.history = std::make_shared<HistoryStore>(folder / "History");
    parts.defaults = std::make_shared<platform::InMemoryUserDefaults>();
    parts.executor = &executor;
    parts.configURL = [folder] { return folder / "config.vorlanepreset"; };
    parts.stateURL = [folder] { return folder / "state.json"; };
    parts.settingsDestinationsRead = [] { return benchDestinations(); };
    parts.declaredCommandsRead = [] { return std::vector<DeclaredCommand>{}; };
    const auto coordinator = PresetCoordinator::create(std::move(parts));

    // The largest package a load takes: the values' length scaled until the package is within
    // 64 KiB of the limit.
    const PresetEnvelope live = coordinator->liveSnapshot();
    const auto limit = static_cast<double>(PresetFileBytes::sizeLimit);
    std::size_t length = 22 * 1024;
    std::vector<std::uint8_t> package = packageOf(live, length);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const auto size = static_cast<double>(package.size());
        if (size <= limit && size > limit - 65536.0) {
            break;
        }
        length = static_cast<std::size_t>(static_cast<double>(length) * (limit - 32768.0) / size);
        package = packageOf(live, length);
    }
    const auto path = folder / "large.vorlaneshare";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(package.data()),
                  static_cast<std::streamsize>(package.size()));
    }
    const auto catalog = SharedConfigPartCatalog::parts(benchDestinations());
    const PresetCoordinator::ImportChoice keepOffered =
        [&catalog](const SharedConfigImportReview& review) {
            return std::optional(review.offer(catalog));
        };

    for (auto _ : state) {
        const auto result = coordinator->importPresetFile(path, keepOffered);
        if (!std::holds_alternative<PresetImported>(result)) {
            state.SkipWithError("the package did not load");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.counters["packageBytes"] = static_cast<double>(package.size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImportLargestSharedPackageUpToTheApply)->Unit(benchmark::kMillisecond);

} // namespace
