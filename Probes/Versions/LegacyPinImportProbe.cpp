// The legacy pin import probe.
#include "Probes/Versions/LegacyPinImportProbe.h"
#include "Probes/Kit/ProbeFixtureFiles.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetFileKind.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Kit/StoredLayoutValues.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Stores/StoreProbeBar.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view legacyPinTag = "IMPORT-LEGACY-PIN";
constexpr std::string_view markerKey = "placementSchemaVersion";
constexpr std::string_view orderKey = "sectionOrder";
constexpr std::string_view fixtureName = "above-target.vorlanepreset";
constexpr auto launchWait = std::chrono::milliseconds(700);
constexpr auto persistWait = std::chrono::milliseconds(300);

std::string legacyPinOptionalText(const std::optional<std::int64_t>& value) {
    return value ? "Optional(" + std::to_string(*value) + ")" : std::string("nil");
}

std::string legacyPinOptionalText(const std::optional<bool>& value) {
    return value ? std::string("Optional(") + (*value ? "true" : "false") + ")"
                 : std::string("nil");
}

// A bar that runs the program's own presets, with a live configuration to save and load over.
bool runsPresets(const std::shared_ptr<BarController>& bar) {
    return bar && inspection::liveConfiguration(*bar);
}

void persist(const std::shared_ptr<BarController>& bar) {
    if (runsPresets(bar)) {
        driving::saveConfigurationNow(*bar);
    }
}

// The probe's own scratch folder and the redirections it replaced, which go back (never to
// none: in a probe launch they name the launch root's copies).
struct LegacyPinScratch {
    fs::path folder;
    std::optional<fs::path> previousConfiguration;
    std::optional<fs::path> previousBarState;

    void cleanUp() const {
        ConfigStore::setTestOverrideURL(previousConfiguration);
        BarStateStore::setTestOverrideURL(previousBarState);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

platform::Task<void> driveLegacyPin(ProbeRun probe) {
    platform::Executor& executor = *probe.executor;
    ProbeReport report(probe.output);
    // The launch root's copy of the user's configuration (the user's own file is never read
    // here, so the verdict cannot depend on one machine), else the shipped one.
    const auto source = storeProbeSourceConfiguration();
    if (!source) {
        report.failEarly(legacyPinTag,
                         "the developer's config.vorlanepreset could not be read as the "
                         "fixture source");
        co_return;
    }
    auto made = makeProbeScratch("vorlane-probe-import-legacy-pin-");
    if (!made.folder) {
        report.finishUnmeasured(legacyPinTag, made.failure);
        co_return;
    }
    const LegacyPinScratch scratch{*made.folder, ConfigStore::testOverrideURL(),
                                   BarStateStore::testOverrideURL()};
    const fs::path statePath = scratch.folder / "state.json";
    if (const auto state = readBarStateBytes(BarStateStore::url())) {
        writeProbeFixture(statePath, *state);
    }
    BarStateStore::setTestOverrideURL(statePath);

    const auto fixture = aboveTargetFixture(*source);
    if (!fixture) {
        const auto cleanUp = [scratch] { scratch.cleanUp(); };
        report.failEarly(legacyPinTag, "could not derive the above-target fixture", cleanUp);
        co_return;
    }
    writeProbeFixture(scratch.folder / fixtureName, *fixture);
    const fs::path livePath = scratch.folder / "live.vorlanepreset";
    ConfigStore::write(*source, livePath);
    ConfigStore::setTestOverrideURL(livePath);

    // Both launches read the same defaults, as two launches on one machine would.
    const auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    LegacyPinReadings readings;
    const auto first = startBarOverPointedStores(probe, "import", defaults);
    co_await probePause(executor, launchWait);
    persist(first);
    co_await probePause(executor, persistWait);
    if (const auto live = readProbeFile(livePath)) {
        readings.liveMarkerBeforeImport = storedPlacementSchemaVersion(*live);
    }
    if (runsPresets(first)) {
        readings.importResult =
            driving::loadConfigurationBytes(*first, *fixture, std::string(fixtureName), true);
    }
    persist(first);
    co_await probePause(executor, persistWait);
    if (first) {
        driving::stopBar(*first);
    }
    const auto landed = readProbeFile(livePath);
    if (!landed) {
        const auto cleanUp = [scratch] { scratch.cleanUp(); };
        report.failEarly(legacyPinTag, "the import leg emitted no bytes", cleanUp);
        co_return;
    }
    readings.landedMarker = storedPlacementSchemaVersion(*landed);
    readings.landedOrderPresent = sectionOrderPresent(*landed);

    const auto second = startBarOverPointedStores(probe, "import.next", defaults);
    co_await probePause(executor, launchWait);
    persist(second);
    co_await probePause(executor, persistWait);
    if (second) {
        driving::stopBar(*second);
    }
    if (const auto healed = readProbeFile(livePath)) {
        readings.healedMarker = storedPlacementSchemaVersion(*healed);
        readings.healedOrderPresent = sectionOrderPresent(*healed);
    }

    scratch.cleanUp();
    const bool passed = legacyPinPassed(readings);
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(legacyPinTag) + " " +
                       legacyPinDetail(readings),
                   passed ? 0 : 1);
}

} // namespace

bool sectionOrderPresent(std::span<const std::uint8_t> bytes) {
    const auto values = storedLayoutValues(bytes);
    return values && values->contains(std::string(orderKey));
}

std::optional<std::vector<std::uint8_t>> aboveTargetFixture(std::span<const std::uint8_t> bytes) {
    return rewritingLayoutValues(bytes, [](nlohmann::json& values) {
        values[std::string(markerKey)] = {{"int", {{"_0", aboveTargetMarker}}}};
    });
}

std::string importResultText(const PresetActionResult& result) {
    struct Text {
        std::string operator()(const PresetSaved& saved) const {
            return "saved(name=" + saved.name + ")";
        }
        std::string operator()(const PresetImported& imported) const {
            return "imported(warnings=" + std::to_string(imported.warnings.size()) + ")";
        }
        std::string operator()(const PresetImportRefused& refused) const {
            return "importRefused(" + std::string(refused.refusal.what()) + ")";
        }
        std::string operator()(const PresetImportKeptNothing& kept) const {
            return std::string("importKeptNothing(resolvedNoPart=") +
                   (kept.resolvedNoPart ? "true" : "false") + ")";
        }
        std::string operator()(const PresetSaveFailed&) const { return "saveFailed"; }
        std::string operator()(const PresetImportReadFailed&) const { return "importReadFailed"; }
        std::string operator()(const PresetImportStopped&) const { return "importStopped"; }
    };
    return std::visit(Text{}, result);
}

bool legacyPinImportLegPassed(const LegacyPinReadings& readings) {
    return readings.landedMarker == aboveTargetMarker && readings.liveMarkerBeforeImport == 1;
}

bool legacyPinPassed(const LegacyPinReadings& readings) {
    return legacyPinImportLegPassed(readings) && readings.healedMarker == 1 &&
           readings.landedOrderPresent && readings.healedOrderPresent == false;
}

std::string legacyPinDetail(const LegacyPinReadings& readings) {
    return "importResult=" + importResultText(readings.importResult) +
           " liveMarkerBeforeImport=" + legacyPinOptionalText(readings.liveMarkerBeforeImport) +
           " landedMarker=" + legacyPinOptionalText(readings.landedMarker) +
           " landedOrderPresent=" + (readings.landedOrderPresent ? "true" : "false") +
           " healedMarker=" + legacyPinOptionalText(readings.healedMarker) +
           " healedOrderPresent=" + legacyPinOptionalText(readings.healedOrderPresent);
}

void runLegacyPinImportProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveLegacyPin, run).detach();
}

} // namespace vorlane::probes
