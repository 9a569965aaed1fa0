#include "Probes/Rendering/BagPalettePinProbe.h"

#include "Engine/Configuration/Lockfile.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetRefusal.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Sources/Applications/LauncherExtension.h"
#include "Sources/Applications/RecentApplicationsExtension.h"
#include "Sources/Files/DocumentSourceExtension.h"
#include "Sources/Files/FolderSourceExtension.h"
#include "Sources/Files/LinkSourceExtension.h"
#include "Sources/Volumes/VolumeSourceExtension.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace {

constexpr SemanticVersion pinnedVersion{1, 0, 0};
constexpr SemanticVersion driftedVersion{2, 0, 0};

std::string criterionName(const std::string& extensionID, std::string_view suffix) {
    return "bag-palette-" + extensionID + std::string(suffix);
}

PresetMeta probeMeta() {
    return PresetMeta{"probe", "probe", "probe", std::nullopt};
}

// One bundled entry of trust class "A" per pin, at 1.0.0 except `drifted` at 2.0.0.
Lockfile probeLockfile(const std::vector<std::string>& pins, const std::string* drifted) {
    Lockfile lockfile;
    for (const auto& id : pins) {
        const bool drifts = drifted != nullptr && id == *drifted;
        lockfile.extensions.push_back(LockfileEntry{id, drifts ? driftedVersion : pinnedVersion,
                                                    ExtensionSource::bundled(), "A"});
    }
    return lockfile;
}

std::string describeBag(const std::optional<SettingsBag>& bag) {
    if (!bag) {
        return "none";
    }
    return toJson(*bag).dump();
}

std::string quotedSortedList(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    std::string text = "[";
    for (std::size_t index = 0; index < items.size(); ++index) {
        text += (index == 0 ? "\"" : ", \"") + items[index] + "\"";
    }
    return text + "]";
}

void reportRoundTrip(ProbeReport& report, const BagPinRow& row, const ConfigSnapshot& snapshot,
                     const std::vector<std::string>& pins, const SettingsBag& expected,
                     const VersionPalette& palette, CriterionFailureList& failures) {
    const auto name = criterionName(row.extensionID, "-round-trips-without-refusing");
    try {
        const auto bytes =
            PresetEnvelopeIO::exportPreset(snapshot, probeLockfile(pins, nullptr), probeMeta());
        const auto imported = PresetEnvelopeIO::importPreset(bytes, palette);
        const auto read = imported.snapshot.settings(row.extensionID);
        reportProbeCriterionIntoTrackedList(report, name, read == expected,
                                            "read=" + describeBag(read), failures);
    } catch (const std::exception& error) {
        reportProbeCriterionIntoTrackedList(report, name, false, error.what(), failures);
    }
}

void reportMajorDrift(ProbeReport& report, const BagPinRow& row, const ConfigSnapshot& snapshot,
                      const std::vector<std::string>& pins, const VersionPalette& palette,
                      CriterionFailureList& failures) {
    const auto name = criterionName(row.extensionID, "-major-drift-refuses-by-name");
    try {
        const auto bytes = PresetEnvelopeIO::exportPreset(
            snapshot, probeLockfile(pins, &row.extensionID), probeMeta());
        PresetEnvelopeIO::importPreset(bytes, palette);
        reportProbeCriterionIntoTrackedList(report, name, false, "the import passed", failures);
    } catch (const PresetRefusal& refusal) {
        if (const auto* mismatch = refusal.as<PresetRefusal::MajorVersionMismatch>()) {
            reportProbeCriterionIntoTrackedList(report, name,
                                                mismatch->extensionID == row.extensionID,
                                                "named=" + mismatch->extensionID, failures);
        } else {
            reportProbeCriterionIntoTrackedList(report, name, false, refusal.what(), failures);
        }
    } catch (const std::exception& error) {
        reportProbeCriterionIntoTrackedList(report, name, false, error.what(), failures);
    }
}

} // namespace

const std::vector<BagPinRow>& builtInBagPinRows() {
    static const std::vector<BagPinRow> rows{
        {builtin::fullscreen, "minimized-mark-style"},
        {builtin::focus, std::string(FocusExtension::enabledConfigKey)},
        {builtin::applicationVerbs, "show.hide"},
        {builtin::shortcuts, "combo.app.vorlane.probe.command"},
        {builtin::notifications, "badge-visible.notifications"},
        {builtin::windowCount, "badge-corner.windowcount"},
        {builtin::browserProfile, BadgeKindSettings::colorKey("browser-profile")},
        {builtin::launchingMark, BadgeKindSettings::colorKey("launching")},
        {builtin::unresponsiveMark, BadgeKindSettings::colorKey("unresponsive")},
        {builtin::launchers, std::string(LauncherExtension::arrangementConfigKey)},
        {builtin::recentApplications, std::string(RecentApplicationsExtension::enabledConfigKey)},
        {builtin::documents, std::string(DocumentSourceExtension::enabledConfigKey)},
        {builtin::folders, std::string(FolderSourceExtension::enabledConfigKey)},
        {builtin::links, std::string(LinkSourceExtension::enabledConfigKey)},
        {builtin::volumes, std::string(VolumeSourceExtension::enabledConfigKey)},
    };
    return rows;
}

std::vector<std::string> lockfilePinFormula(const ConfigSnapshot& snapshot) {
    std::vector<std::string> pins;
    std::set<std::string> seen;
    const auto keep = [&](const std::string& id) {
        if (seen.insert(id).second) {
            pins.push_back(id);
        }
    };
    for (const auto& id : snapshot.referencedIDs()) {
        keep(id);
    }
    for (const auto& selection : snapshot.extensionSettings) {
        keep(selection.id);
    }
    return pins;
}

ConfigSnapshot bagPinProbeSnapshot(const ConfigSnapshot& snapshot, const BagPinRow& row) {
    auto probe = snapshot;
    std::erase_if(probe.extensionSettings, [&](const ExtensionSelection& selection) {
        return selection.id == row.extensionID;
    });
    SettingsBag bag;
    bag.values.emplace(row.key, SettingsValue::text("probe-" + row.extensionID));
    probe.extensionSettings.push_back(ExtensionSelection{row.extensionID, std::move(bag)});
    return probe;
}

void checkBagPalettePinRow(ProbeReport& report, const BagPinRow& row,
                           const PresetImport& realImport, const VersionPalette& palette,
                           CriterionFailureList& failures) {
    const auto snapshot = bagPinProbeSnapshot(realImport.snapshot, row);
    const auto expected = *snapshot.settings(row.extensionID);
    const auto pins = lockfilePinFormula(snapshot);

    const bool pinned = std::find(pins.begin(), pins.end(), row.extensionID) != pins.end();
    reportProbeCriterionIntoTrackedList(
        report, criterionName(row.extensionID, "-reaches-the-lockfile"), pinned,
        "the writer's own formula pins " + std::to_string(pins.size()) + " ids", failures);

    reportRoundTrip(report, row, snapshot, pins, expected, palette, failures);
    reportMajorDrift(report, row, snapshot, pins, palette, failures);
}

CriterionFailureList checkBagPalettePins(ProbeReport& report,
                                         const std::optional<std::vector<std::uint8_t>>& stored,
                                         const VersionPalette& palette) {
    CriterionFailureList failures;
    if (!stored) {
        reportProbeCriterionIntoTrackedList(report, "bag-palette-real-preset-present", false,
                                            "no config.vorlanepreset on disk", failures);
        return failures;
    }
    reportProbeCriterionIntoTrackedList(report, "bag-palette-real-preset-present", true,
                                        std::to_string(stored->size()) + " bytes", failures);

    std::optional<PresetImport> realImport;
    try {
        realImport = PresetEnvelopeIO::importPreset(*stored, palette);
    } catch (const std::exception& error) {
        reportProbeCriterionIntoTrackedList(report, "bag-palette-real-preset-imports", false,
                                            error.what(), failures);
        return failures;
    }
    reportProbeCriterionIntoTrackedList(report, "bag-palette-real-preset-imports", true,
                                        "warnings=" + std::to_string(realImport->warnings.size()),
                                        failures);

    std::vector<std::string> unobtainable;
    for (const auto& entry : realImport->lockfile.extensions) {
        if (!palette.obtainedVersion(entry.id)) {
            unobtainable.push_back(entry.id);
        }
    }
    reportProbeCriterionIntoTrackedList(
        report, "bag-palette-real-lockfile-fully-obtainable", unobtainable.empty(),
        "pinned=" + std::to_string(realImport->lockfile.extensions.size()) +
            " unobtainable=" + quotedSortedList(unobtainable),
        failures);

    for (const auto& row : builtInBagPinRows()) {
        checkBagPalettePinRow(report, row, *realImport, palette, failures);
    }

    reportProbeCriterionIntoTrackedList(report, "bag-palette-unshipped-id-obtains-nothing",
                                        !palette.obtainedVersion(builtin::id(".notshipped")), {},
                                        failures);
    return failures;
}

std::string bagPalettePinVerdict(const CriterionFailureList& failures) {
    if (failures.empty()) {
        return "BAG PALETTE PIN PROBE: OK";
    }
    std::string line = "BAG PALETTE PIN PROBE: FAIL ";
    for (std::size_t index = 0; index < failures.size(); ++index) {
        line += (index == 0 ? "" : ",") + failures[index];
    }
    return line;
}

void runBagPalettePinProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    const BundledPalette palette;
    const auto failures =
        checkBagPalettePins(report, ConfigStore::read(ConfigStore::url()), palette);
    report.endWith(bagPalettePinVerdict(failures), failures.empty() ? 0 : 1);
}

} // namespace vorlane::probes
