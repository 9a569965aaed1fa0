// The future format guard probe.
#include "Probes/Versions/FutureFormatGuardProbe.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Stores/StoreProbeBar.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>
#include <system_error>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view scratchName = "downgrade";
constexpr std::string_view barName = "downgradeguard";
// The bar's launch work, its saves and refreshes run during each pause.
constexpr auto settle = std::chrono::milliseconds(900);
constexpr std::string_view chromeExtension = "app.vorlane.chrome";
constexpr std::string_view changedIconSize = "44";
constexpr std::string_view unwrittenReason =
    "the newer build's file could not be written or read back, so its survival shows nothing";

// The configuration the legs start from: the launch root's when this build reads it, else the
// program's first shipped preset, so that the state leg really runs over a configuration this
// build accepts. None when neither can be had.
std::optional<std::vector<std::uint8_t>> readableSourceConfiguration() {
    if (auto bytes = ConfigStore::read(ConfigStore::url())) {
        try {
            (void)PresetEnvelopeIO::importPreset(*bytes, BundledPalette{});
            return bytes;
        } catch (const std::exception&) {
            // Refused by this build: the shipped preset stands in.
        }
    }
    const PresetEnvelope shipped = FlagshipPresets::berth();
    try {
        return PresetEnvelopeIO::exportPreset(shipped.config, shipped.lockfile, shipped.meta);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

struct Run {
    ProbeRun probe;
    ProbeReport* report = nullptr;
    fs::path root;
    fs::path config;
    fs::path state;
    std::optional<StoreProbeBar> bar;
    FileBytes configWritten;
    FileBytes stateWritten;
};

BarController* controllerOf(const Run& run) {
    return run.bar ? run.bar->controller.get() : nullptr;
}

// The bar, where it keeps a configuration with a live one to read.
BarController* formatGuardConfiguredBarOf(const Run& run) {
    auto* bar = controllerOf(run);
    return bar && inspection::keepsConfiguration(*bar) && inspection::liveConfiguration(*bar)
               ? bar
               : nullptr;
}

platform::Task<void> pause(const Run& run) {
    co_await probePause(*run.probe.executor, settle);
}

void stopBar(Run& run) {
    if (run.bar) {
        stopStoreProbeBar(*run.bar);
    }
}

// A new bar over the scratch stores, the previous one stopped and released first: a quit and a
// restart over the same files.
platform::Task<void> nextBar(Run& run) {
    StoreProbeBar previous;
    previous.root = run.root;
    if (run.bar) {
        stopStoreProbeBar(*run.bar);
        previous = *run.bar;
    }
    run.bar.reset();
    run.bar = restartStoreProbeBar(run.probe, barName, previous);
    co_await pause(run);
}

bool paints(const Run& run) {
    const auto* bar = controllerOf(run);
    // A bar that was never built paints nothing.
    return bar && inspection::panelShown(*bar);
}

std::optional<std::string> iconSize(const Run& run) {
    const auto* bar = controllerOf(run);
    return bar ? inspection::storedSetting(
                     *bar, std::string(chromeExtension),
                     std::string(BundledChromeStrategyExtension::iconSizeConfigKey))
               : std::nullopt;
}

platform::Task<void> persistBetweenPauses(const Run& run) {
    co_await pause(run);
    if (auto* const configured = formatGuardConfiguredBarOf(run)) {
        driving::saveConfigurationNow(*configured);
    }
    co_await pause(run);
}

void reportSurvival(const Run& run, std::string_view name, const fs::path& file,
                    const FileBytes& kept, bool withByteCount) {
    const FileBytes now = readProbeFile(file);
    const Survival reading = survival(kept, now);
    if (reading == Survival::unmeasurable) {
        run.report->unmeasured(name, unwrittenReason);
        return;
    }
    run.report->criterion(name, reading == Survival::unchanged,
                          withByteCount ? byteCountDetail(now) : std::string());
}

platform::Task<void> configurationLeg(Run& run) {
    auto& report = *run.report;
    co_await nextBar(run);
    report.criterion("ac11-a-future-format-configuration-still-paints-the-bar", paints(run));
    const auto refusal = configurationRefusal(StoreDamageLedger::shared()->reports());
    report.criterion("ac3-the-refusal-names-the-version-not-the-shape", refusal.namesTheBuild,
                     refusal.detail);
    if (auto* bar = controllerOf(run)) {
        driving::writeSetting(*bar, std::string(chromeExtension),
                              std::string(BundledChromeStrategyExtension::iconSizeConfigKey),
                              std::string(changedIconSize));
    }
    co_await persistBetweenPauses(run);
    report.criterion("ac3-the-bar-accepted-and-shows-the-setting-change",
                     iconSize(run) == std::optional<std::string>(changedIconSize));
    reportSurvival(run, "ac4-the-future-configuration-survives-a-change-and-a-settle", run.config,
                   run.configWritten, true);
    co_await nextBar(run);
    reportSurvival(run, "ac4-the-future-configuration-survives-a-quit-and-a-restart", run.config,
                   run.configWritten, false);
    stopBar(run);
}

platform::Task<void> stateLeg(Run& run, std::vector<std::uint8_t> futureState) {
    auto& report = *run.report;
    writeProbeFixture(run.state, futureState);
    run.stateWritten = readProbeFile(run.state);
    co_await nextBar(run);
    report.criterion("ac11-a-future-format-state-still-paints-the-bar", paints(run));
    if (auto* bar = controllerOf(run)) {
        const std::vector<ItemIdentity> members{ItemIdentity{"window:probe-a"},
                                                ItemIdentity{"window:probe-b"}};
        driving::makeUserGroup(*bar, members);
    }
    co_await persistBetweenPauses(run);
    const auto* bar = controllerOf(run);
    report.criterion("ac5-a-gesture-is-accepted-on-a-future-format-state",
                     bar && !inspection::userGroupRecords(*bar).empty());
    reportSurvival(run, "ac5-the-future-state-file-survives-every-gesture", run.state,
                   run.stateWritten, true);
    co_await nextBar(run);
    reportSurvival(run, "ac5-the-future-state-file-survives-a-quit-and-a-restart", run.state,
                   run.stateWritten, false);
    stopBar(run);
}

// The empty bar state as a newer build would write it; none, with the failure line, when it
// cannot be made.
std::optional<std::vector<std::uint8_t>> futureEmptyState(std::string& failure) {
    std::string encoded;
    try {
        encoded = platform::dumpCompact(toJson(BarState::empty()));
    } catch (const std::exception&) {
        failure = "an empty BarState did not re-parse as JSON";
        return std::nullopt;
    }
    const auto bumped = withFormatVersion(std::vector<std::uint8_t>(encoded.begin(), encoded.end()),
                                          futureFormatVersion);
    if (!bumped.bytes) {
        failure = bumped.failure == BumpedFormat::Failure::notSerialized
                      ? "the bumped state did not re-serialize"
                      : "an empty BarState did not re-parse as JSON";
        return std::nullopt;
    }
    return bumped.bytes;
}

platform::Task<void> driveFormatGuard(ProbeRun probe) {
    platform::assertMainThread("FutureFormatGuardProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(futureFormatGuardTag);
    const auto source = readableSourceConfiguration();
    if (!source) {
        report.endWith("FAIL " + tag +
                           " the developer's config.vorlanepreset could not be read as the "
                           "fixture source",
                       1);
        co_return;
    }
    const fs::path assets = AssetStore::defaultDirectory();
    const FolderFingerprint assetsBefore = FolderFingerprint::take(assets);
    const auto futureConfig = withFormatVersion(*source, futureFormatVersion);
    if (!futureConfig.bytes) {
        report.endWith("FAIL " + tag +
                           (futureConfig.failure == BumpedFormat::Failure::notSerialized
                                ? " the bumped config did not re-serialize"
                                : " the developer's config did not parse as JSON"),
                       1);
        co_return;
    }
    std::string stateFailure;
    const auto futureState = futureEmptyState(stateFailure);
    if (!futureState) {
        report.endWith("FAIL " + tag + " " + stateFailure, 1);
        co_return;
    }

    Run state;
    state.probe = probe;
    state.report = &report;
    state.root = isolateNamedProbeStores(scratchName);
    state.config = ConfigStore::url();
    state.state = BarStateStore::url();
    writeProbeFixture(state.config, *futureConfig.bytes);
    state.configWritten = readProbeFile(state.config);

    co_await configurationLeg(state);
    // The state leg runs over a configuration this build reads.
    std::error_code ignored;
    fs::remove(state.config, ignored);
    (void)ConfigStore::write(*source, state.config);
    co_await stateLeg(state, *futureState);
    state.bar.reset();

    clearProbeStoresAndRemoveDirectory(state.root);
    const auto assetsNow = assetFolderReading(assetsBefore, FolderFingerprint::take(assets));
    report.criterion("ac10-the-asset-store-directory-holds-exactly-what-it-held-before",
                     assetsNow.untouched, assetsNow.detail);
    if (!report.passed()) {
        report.endWith("FAIL " + tag + " failed: " + joinedTexts(report.failures()), 1);
        co_return;
    }
    report.endWith("OK " + tag +
                       " a configuration and a state file a newer build wrote both stay intact, "
                       "refused by version",
                   0);
}

} // namespace

BumpedFormat withFormatVersion(const std::vector<std::uint8_t>& json, std::int64_t version) {
    BumpedFormat bumped;
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json.begin(), json.end());
    } catch (const std::exception&) {
        bumped.failure = BumpedFormat::Failure::notAnObject;
        return bumped;
    }
    if (!document.is_object()) {
        bumped.failure = BumpedFormat::Failure::notAnObject;
        return bumped;
    }
    document["formatVersion"] = version;
    try {
        const std::string text = document.dump();
        bumped.bytes = std::vector<std::uint8_t>(text.begin(), text.end());
    } catch (const std::exception&) {
        bumped.failure = BumpedFormat::Failure::notSerialized;
    }
    return bumped;
}

Survival survival(const FileBytes& kept, const FileBytes& now) {
    if (!kept) {
        return Survival::unmeasurable;
    }
    return now == kept ? Survival::unchanged : Survival::changed;
}

std::string byteCountDetail(const FileBytes& now) {
    return "bytes=" + (now ? std::to_string(now->size()) : std::string("gone"));
}

RefusalReading configurationRefusal(const std::vector<StoreDamage>& reports) {
    for (const auto& report : reports) {
        if (report.storeKey == DamagedStoreDeclarations::configStoreKey) {
            return {report.refusal.find("different build") != std::string::npos, report.refusal};
        }
    }
    return {false, "no report"};
}

AssetFolderReading assetFolderReading(const FolderFingerprint& before,
                                      const FolderFingerprint& after) {
    const auto difference = fingerprintDifference(before, after);
    std::string detail = "before=" + std::to_string(before.entries.size()) +
                         " after=" + std::to_string(after.entries.size());
    if (difference) {
        detail += " " + *difference;
    }
    return {!difference, detail};
}

void runFutureFormatGuardProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveFormatGuard, run).detach();
}

} // namespace vorlane::probes
