#include "Probes/Versions/LegacyHistoryApplyProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/History/StoredDate.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/PresetActs.h"
#include "Probes/Versions/HistoryLiveStores.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

constexpr auto legacyApplyActionWait = std::chrono::milliseconds(700);

struct LegacyFixture {
    std::vector<std::uint8_t> bytes;
    std::string fileName;
};

std::string droppedName(DroppedChromeValue value) {
    switch (value) {
    case DroppedChromeValue::cornerRoundness:
        return "cornerRoundness";
    case DroppedChromeValue::itemCornerRoundness:
        return "itemCornerRoundness";
    }
    return "unknown";
}

std::string versionText(const SemanticVersion& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

std::string titlesText(const std::vector<std::string>& titles) {
    return quotedTexts(titles);
}

// The live configuration exported and made into the old format, written into the History
// folder under a name of the history's own form.
std::optional<LegacyFixture> writeLegacyFixture(const BarController& bar,
                                                platform::Executor& executor) {
    try {
        const auto snapshot = inspection::liveConfiguration(bar);
        if (!snapshot) {
            return std::nullopt;
        }
        const PresetEnvelope& live = *snapshot;
        const auto exported = PresetEnvelopeIO::exportPreset(live.config, live.lockfile, live.meta);
        auto bytes = legacyHistoryFixtureBytes(exported);
        if (!bytes) {
            return std::nullopt;
        }
        const std::string name =
            HistorySnapshotFilename::make(StoredDate::fromInstant(executor.wallNow()), 999997,
                                          HistoryEntryKind::automatic, platform::makeUuidString());
        const fs::path folder = HistoryStore().directory();
        std::error_code error;
        fs::create_directories(folder, error);
        if (error || !historyWriteFile(folder / name, *bytes)) {
            return std::nullopt;
        }
        return LegacyFixture{std::move(*bytes), name};
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<std::string> noticeTitles(const std::vector<PresetWarning>& warnings) {
    StatusMenuNoticeFacts facts;
    facts.dropWarnings = warnings;
    facts.reportDroppedSettingEnabled = true;
    std::vector<std::string> titles;
    for (const auto& notice : StatusMenuNoticeText::notices(facts)) {
        titles.push_back(notice.title);
    }
    return titles;
}

struct GuardedStores {
    // Where the stores pointed when the check began.
    LegacyHistoryRealStores launch;
    // The user's own, where the launch found them before it isolated itself.
    LegacyHistoryRealStores user;
};

LegacyHistoryRealStores rereadLegacyApplyStores(const LegacyHistoryRealStores& stores) {
    return LegacyHistoryRealStores::read(stores.configuration, stores.historyFolder);
}

void finishLegacyApply(ProbeReport& report, const GuardedStores& before) {
    const auto checks = historyCombinedStoreChecks(
        legacyHistoryStoreChecks(before.launch, rereadLegacyApplyStores(before.launch)),
        legacyHistoryStoreChecks(before.user, rereadLegacyApplyStores(before.user)));
    for (const auto& check : checks) {
        report.criterion(check.criterion, check.passed, check.detail);
    }
    if (report.passed()) {
        report.endWith(std::string(legacyHistoryApplyVerdictPrefix) + "OK", 0);
    } else {
        report.endWith(std::string(legacyHistoryApplyVerdictPrefix) + "FAIL (" +
                           joinedTexts(report.failures()) + ")",
                       1);
    }
}

// The live configuration; the bar was seen to run the program's presets before anything began.
ConfigSnapshot liveConfigOf(const BarController& bar) {
    const auto live = inspection::liveConfiguration(bar);
    return live ? live->config : ConfigSnapshot{};
}

std::vector<PresetWarning> previewDropWarnings(const BarController& bar) {
    const auto preview = inspection::historyPreview(bar);
    return preview ? preview->dropWarnings : std::vector<PresetWarning>{};
}

platform::Task<void> driveLegacyApply(ProbeRun probe) {
    platform::assertMainThread("LegacyHistoryApplyProbe.run");
    ProbeReport report(probe.output);
    const auto bar = probe.bar;
    if (!bar || !inspection::keepsConfiguration(*bar) || !inspection::liveConfiguration(*bar)) {
        report.endWith(
            std::string(legacyHistoryApplyVerdictPrefix) + "FAIL (no running bar to check)", 1);
        co_return;
    }

    GuardedStores before;
    before.launch =
        LegacyHistoryRealStores::read(ConfigStore::url(), HistoryStore::defaultDirectory());
    before.user = LegacyHistoryRealStores::read(
        userStoreLocations().configuration, storeLocationBeforeIsolation(HistoryStore::folderName)
                                                .value_or(HistoryStore::defaultDirectory()));
    ScratchHistoryStores::compose("vorlane-history-legacy-probe-config-",
                                  "vorlane-history-legacy-probe-history-")
        .redirect();

    const auto fixture = writeLegacyFixture(*bar, *probe.executor);
    if (!fixture) {
        report.criterion("history-legacy-apply-fixture-built", false,
                         "could not derive or write the legacy fixture");
        finishLegacyApply(report, before);
        co_return;
    }

    const auto index = HistoryStore().rebuildIndex();
    std::optional<HistoryEntry> entry;
    for (const auto& listed : index.entries) {
        if (listed.filename == fixture->fileName) {
            entry = listed;
        }
    }
    if (!entry) {
        report.criterion("history-legacy-apply-entry-appears-in-the-list", false,
                         "no entry for " + fixture->fileName);
        finishLegacyApply(report, before);
        co_return;
    }
    report.criterion("history-legacy-apply-entry-appears-in-the-list",
                     entry->formatVersion == legacyFormatVersion,
                     "formatVersion=" + std::to_string(entry->formatVersion));

    const bool previewed = driving::previewVersion(*bar, *entry);
    co_await probePause(*probe.executor, legacyApplyActionWait);

    const ConfigSnapshot preview = liveConfigOf(*bar);
    report.criterion("history-legacy-apply-preview-carries-the-renamed-key-value",
                     preview.chrome.revealDebounce == legacyRevealDwell,
                     "revealDebounce=" + platform::formatDouble(preview.chrome.revealDebounce) +
                         (previewed ? "" : " preview=refused"));
    const auto warnings = previewDropWarnings(*bar);
    report.criterion("history-legacy-apply-preview-reports-the-dropped-value",
                     legacyHistoryReportsTheDroppedRoundness(warnings),
                     "warnings=" + legacyHistoryWarningsText(warnings));
    const auto titles = noticeTitles(warnings);
    report.criterion("history-legacy-apply-notice-names-the-shipped-controls-label",
                     legacyHistoryNoticeNamesLabel(
                         titles, BundledChromeStrategyExtension::cornerRoundnessConfigLabel),
                     "titles=" + titlesText(titles));

    const auto raw = HistoryStore().readSnapshotBytes(entry->id);
    if (!raw) {
        report.criterion("history-legacy-apply-raw-bytes-match-fixture", false,
                         "readSnapshotBytes returned nil");
    } else {
        report.criterion("history-legacy-apply-raw-bytes-match-fixture", *raw == fixture->bytes);
    }

    // The preview ends before the kept bytes are imported, so the import is judged on what it
    // applies itself, never on the preview still standing.
    driving::revertVersionPreview(*bar);
    co_await probePause(*probe.executor, legacyApplyActionWait);
    const auto afterRevert = previewDropWarnings(*bar);
    report.criterion("history-legacy-apply-revert-clears-the-drop-report", afterRevert.empty(),
                     "warnings=" + legacyHistoryWarningsText(afterRevert));
    const ConfigSnapshot reverted = liveConfigOf(*bar);

    if (!raw) {
        report.criterion("history-legacy-apply-the-two-reaches-agree", false,
                         "no raw bytes to apply");
    } else {
        const auto outcome = driving::loadConfigurationBytes(*bar, *raw, "probe", false);
        co_await probePause(*probe.executor, legacyApplyActionWait);
        const ConfigSnapshot recovered = liveConfigOf(*bar);
        LegacyReachesReading reading;
        reading.imported = std::holds_alternative<PresetImported>(outcome);
        reading.revertLeftThePreview = !(reverted == preview);
        reading.sameConfiguration = recovered == preview;
        report.criterion(
            "history-legacy-apply-the-two-reaches-agree", legacyHistoryReachesAgree(reading),
            "recoveredDwell=" + platform::formatDouble(recovered.chrome.revealDebounce) +
                " previewedDwell=" + platform::formatDouble(preview.chrome.revealDebounce) +
                " revertedDwell=" + platform::formatDouble(reverted.chrome.revealDebounce) +
                " imported=" + (reading.imported ? "true" : "false"));
    }
    finishLegacyApply(report, before);
}

} // namespace

std::optional<std::vector<std::uint8_t>>
legacyHistoryFixtureBytes(std::span<const std::uint8_t> exported) {
    nlohmann::json top = nlohmann::json::parse(exported.begin(), exported.end(), nullptr, false);
    if (top.is_discarded() || !top.is_object()) {
        return std::nullopt;
    }
    const auto config = top.find("config");
    if (config == top.end() || !config->is_object()) {
        return std::nullopt;
    }
    const auto chrome = config->find("chrome");
    if (chrome == config->end() || !chrome->is_object()) {
        return std::nullopt;
    }
    chrome->erase("revealDebounce");
    (*chrome)["fullscreenRevealDwell"] = legacyRevealDwell;
    chrome->erase("cornerRoundness");
    (*chrome)["cornerRadius"] = legacyCornerRadius;
    top["formatVersion"] = legacyFormatVersion;
    const std::string text = top.dump();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string legacyHistoryWarningsText(const std::vector<PresetWarning>& warnings) {
    std::string text = "[";
    for (std::size_t index = 0; index < warnings.size(); ++index) {
        if (index > 0) {
            text += ", ";
        }
        if (const auto* dropped = warnings[index].as<PresetWarning::DroppedChrome>()) {
            text += "droppedChromeValue(" + droppedName(dropped->value) + ")";
        } else if (const auto* drift = warnings[index].as<PresetWarning::ExtensionVersionDrift>()) {
            text += "extensionVersionDrift(" + drift->extensionID + " " +
                    versionText(drift->pinned) + "->" + versionText(drift->obtained) + ")";
        }
    }
    return text + "]";
}

bool legacyHistoryReportsTheDroppedRoundness(const std::vector<PresetWarning>& warnings) {
    return warnings == std::vector<PresetWarning>{
                           PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness)};
}

bool legacyHistoryNoticeNamesLabel(const std::vector<std::string>& titles, std::string_view label) {
    for (const auto& title : titles) {
        if (!label.empty() && title.find(label) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool legacyHistoryReachesAgree(const LegacyReachesReading& reading) {
    return reading.imported && reading.revertLeftThePreview && reading.sameConfiguration;
}

std::vector<LegacyHistoryStoreCheck> legacyHistoryStoreChecks(const LegacyHistoryRealStores& before,
                                                              const LegacyHistoryRealStores& now) {
    std::vector<LegacyHistoryStoreCheck> checks;
    const auto reading = comparePriorStores(before, now);
    checks.push_back(
        {"history-legacy-apply-real-config-untouched", reading.configurationUntouched, ""});
    checks.push_back({"history-legacy-apply-real-history-dir-untouched", reading.historyUntouched(),
                      reading.historyChange.value_or("")});
    return checks;
}

void runLegacyHistoryApplyProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveLegacyApply, probe).detach();
}

} // namespace vorlane::probes
