// Speed of minting a retained version of a 200 KB configuration into a history of 200 versions:
// the preset coordination mints after every burst of configuration changes, so a mint should stay
// under 10 ms. A mint reads and decodes the index twice and the head's snapshot once, writes the
// snapshot and the index (each synced), and removes the version pruning evicts.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/History/HistoryStore.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace vorlane;

constexpr int historySize = 200;

// A configuration whose envelope is about 200 KB: many extensions' settings of some length.
ConfigSnapshot largeConfig(int variant) {
    ConfigSnapshot config;
    config.layoutManager = StrategySelection{"app.vorlane.layout.flex", {}};
    config.expansionStrategy = StrategySelection{"app.vorlane.hovertower", {}};
    config.chromeStrategy = StrategySelection{"app.vorlane.chrome", {}};
    config.chrome.itemSize = 30.0 + variant % 10;
    config.sections.intake = "primary";
    config.sources.push_back(SourceSelection{"app.vorlane.grouping", {}});
    for (int e = 0; e < 400; ++e) {
        SettingsBag bag;
        for (int k = 0; k < 6; ++k) {
            bag.values.emplace("key-" + std::to_string(k),
                               SettingsValue::text(std::string(48, static_cast<char>('a' + k))));
        }
        bag.values.emplace("variant", SettingsValue::integer(variant));
        config.extensionSettings.push_back(
            ExtensionSelection{"app.example.extension" + std::to_string(e), bag});
    }
    return config;
}

std::vector<std::uint8_t> envelopeOf(const ConfigSnapshot& config) {
    Lockfile lockfile;
    for (const char* id : {"app.vorlane.layout.flex", "app.vorlane.hovertower",
                           "app.vorlane.chrome", "app.vorlane.grouping"}) {
        lockfile.extensions.push_back(
            LockfileEntry{id, SemanticVersion{1, 0, 0}, ExtensionSource::bundled(), "A"});
    }
    return PresetEnvelopeIO::exportPreset(config, lockfile, PresetMeta{"Bench", "", "", "Built"});
}

// A History folder of `historySize` automatic versions, written plainly (a filled history is the
// starting point, not what is measured), alternating between the two envelopes.
void fillHistory(const std::filesystem::path& folder, const std::vector<std::uint8_t> (&bytes)[2]) {
    std::filesystem::create_directories(folder);
    HistoryIndex index;
    for (int i = 0; i < historySize; ++i) {
        HistoryEntry entry;
        entry.id = platform::makeUuidString();
        entry.timestamp = StoredDate{i * 1.0};
        entry.kind = HistoryEntryKind::automatic;
        entry.filename = HistorySnapshotFilename::make(
            entry.timestamp, static_cast<std::uint64_t>(i), entry.kind, entry.id);
        entry.diffSummary = {"extension settings"};
        entry.writtenByBuild = "Built";
        entry.formatVersion = HistoryStore::currentFormatVersion;
        std::ofstream(folder / entry.filename, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes[i % 2].data()),
                   static_cast<std::streamsize>(bytes[i % 2].size()));
        index.entries.push_back(std::move(entry));
    }
    std::ofstream(folder / HistoryStore::indexFileName, std::ios::binary)
        << platform::dumpCompact(toJson(index));
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorlane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        folder_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path history() const { return folder_ / "History"; }

private:
    std::filesystem::path folder_;
};

void BM_MintIntoFullHistory(benchmark::State& state) {
    ScratchFolder scratch;
    HistoryStore store(scratch.history());
    // Two configurations in turn, so no mint is deduplicated against its head.
    const ConfigSnapshot configs[2] = {largeConfig(1), largeConfig(2)};
    const std::vector<std::uint8_t> bytes[2] = {envelopeOf(configs[0]), envelopeOf(configs[1])};
    fillHistory(scratch.history(), bytes);
    HistoryMintOptions options;
    options.automaticCap = historySize;
    options.writtenByBuild = "Built";
    if (store.loadIndex().entries.size() != historySize) {
        state.SkipWithError("the history was not filled");
        return;
    }
    int next = historySize;
    for (auto _ : state) {
        options.now = StoredDate{next * 1.0};
        const auto report = store.mint(bytes[next % 2], configs[next % 2], options);
        if (!report.entry() || !report.unevicted.empty()) {
            state.SkipWithError("a mint failed");
            break;
        }
        ++next;
    }
    state.counters["snapshotBytes"] = static_cast<double>(bytes[0].size());
    state.counters["versions"] = static_cast<double>(store.loadIndex().entries.size());
}
BENCHMARK(BM_MintIntoFullHistory)->Unit(benchmark::kMillisecond);

void BM_LoadIndexOfFullHistory(benchmark::State& state) {
    ScratchFolder scratch;
    HistoryStore store(scratch.history());
    const ConfigSnapshot configs[2] = {largeConfig(1), largeConfig(2)};
    const std::vector<std::uint8_t> bytes[2] = {envelopeOf(configs[0]), envelopeOf(configs[1])};
    fillHistory(scratch.history(), bytes);
    for (auto _ : state) {
        auto index = store.loadIndex();
        benchmark::DoNotOptimize(index.entries.data());
    }
}
BENCHMARK(BM_LoadIndexOfFullHistory)->Unit(benchmark::kMillisecond);

} // namespace
