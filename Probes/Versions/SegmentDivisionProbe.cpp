#include "Probes/Versions/SegmentDivisionProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Geometry/IndicatorStyles.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Focus/FocusSettingsPersistenceProbe.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <exception>
#include <map>
#include <memory>
#include <utility>

namespace vorlane::probes {

namespace {

constexpr std::string_view writePrefix = "FAIL SEGMENT-DIVISION-WRITE ";
constexpr std::string_view readPrefix = "FAIL SEGMENT-DIVISION-READ ";
// A launch the probe refuses (no scratch preset to drive, no token) measured nothing of the bar.
constexpr std::string_view writeRefusalPrefix = "UNMEASURED SEGMENT-DIVISION-WRITE ";
constexpr std::string_view readRefusalPrefix = "UNMEASURED SEGMENT-DIVISION-READ ";

std::string divisionKey() {
    return std::string(BundledChromeStrategyExtension::segmentDivisionStyleConfigKey);
}

bool launchRedirected(const ProbeRun& probe) {
    return segmentDivisionStoreRedirected(probe.launch.variable(configOverrideVariable),
                                          ConfigStore::url(), userStoreLocations().configuration);
}

// A settings store of the probe's own over the configuration's extension settings.
std::unique_ptr<SettingsStore> probeSettingsStore(const ConfigSnapshot& snapshot) {
    std::map<std::string, SettingsBag> bags;
    for (const auto& entry : snapshot.extensionSettings) {
        bags[entry.id] = entry.settings;
    }
    return std::make_unique<SettingsStore>(std::make_shared<InertSourceRegistry>(),
                                           std::move(bags));
}

PresetMeta probeMeta() {
    return PresetMeta{"probe937", "probe", "segment-division persistence probe", std::nullopt};
}

platform::Task<void> runWrite(ProbeRun probe) {
    platform::assertMainThread("SegmentDivisionWriteProbe.run");
    ProbeReport report(probe.output);
    if (!launchRedirected(probe)) {
        report.endWith(std::string(writeRefusalPrefix) +
                           "VOID: the launch carries no VORLANE_CONFIG_OVERRIDE_PATH, so a driven "
                           "write would land in the developer's own preset",
                       2);
        co_return;
    }
    const std::string token = probe.launch.variable(segmentDivisionWriteVariable).value_or("");
    if (token.empty()) {
        report.endWith(std::string(writeRefusalPrefix) + "no division token supplied", 2);
        co_return;
    }
    const auto location = ConfigStore::url();
    const auto bytes = ConfigStore::read(location);
    if (!bytes) {
        report.endWith(
            std::string(writePrefix) + "no scratch preset seeded at " + location.string(), 1);
        co_return;
    }
    PresetImport imported;
    try {
        imported = PresetEnvelopeIO::importPreset(*bytes, BundledPalette());
    } catch (const std::exception& error) {
        report.endWith(std::string(writePrefix) + error.what(), 1);
        co_return;
    }
    const auto store = probeSettingsStore(imported.snapshot);
    const auto writer = store->writer();
    auto written = writer->setString(token, divisionKey(), segmentDivisionChromeID());
    co_await written;

    auto config = imported.snapshot;
    config.extensionSettings = withChromeEntryLast(imported.snapshot.extensionSettings,
                                                   store->bag(segmentDivisionChromeID()));
    std::vector<std::uint8_t> exported;
    try {
        exported = PresetEnvelopeIO::exportPreset(config, imported.lockfile, probeMeta());
    } catch (const std::exception& error) {
        report.endWith(std::string(writePrefix) + error.what(), 1);
        co_return;
    }
    const bool landed = ConfigStore::write(exported, location);
    const std::string detail = "wrote division=" + token +
                               " bytes=" + std::to_string(exported.size()) + " to " +
                               location.string();
    report.endWith((landed ? "OK SEGMENT-DIVISION-WRITE " : std::string(writePrefix)) + detail,
                   landed ? 0 : 1);
}

} // namespace

std::string segmentDivisionChromeID() {
    return std::string(Identity::hostNamespace) + ".chrome";
}

bool segmentDivisionStoreRedirected(const std::optional<std::string>& overridePath,
                                    const std::filesystem::path& configuration,
                                    const std::filesystem::path& userConfiguration) {
    return overridePath && !overridePath->empty() &&
           configuration.lexically_normal() != userConfiguration.lexically_normal();
}

std::vector<ExtensionSelection> withChromeEntryLast(const std::vector<ExtensionSelection>& entries,
                                                    const SettingsBag& chromeBag) {
    const auto chrome = segmentDivisionChromeID();
    std::vector<ExtensionSelection> kept;
    for (const auto& entry : entries) {
        if (entry.id != chrome) {
            kept.push_back(entry);
        }
    }
    kept.push_back(ExtensionSelection{chrome, chromeBag});
    return kept;
}

std::string resolvedSegmentDivision(const std::optional<std::string>& stored) {
    return rawValue(BundledChromeStrategyExtension::segmentDivisionStyle(stored));
}

SegmentDivisionReadVerdict judgeSegmentDivisionRead(const std::optional<std::string>& stored,
                                                    const std::string& expected) {
    const auto resolved = resolvedSegmentDivision(stored);
    const bool passed = resolved == expected;
    return {passed, std::string(passed ? "OK SEGMENT-DIVISION-READ " : readPrefix) + "stored=" +
                        stored.value_or("nil") + " resolved=" + resolved + " expected=" + expected};
}

void runSegmentDivisionWriteProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runWrite, run).detach();
}

void runSegmentDivisionReadProbe(const ProbeRun& probe) {
    platform::assertMainThread("SegmentDivisionReadProbe.run");
    ProbeReport report(probe.output);
    if (!launchRedirected(probe)) {
        report.endWith(std::string(readRefusalPrefix) +
                           "VOID: the launch carries no VORLANE_CONFIG_OVERRIDE_PATH, so a driven "
                           "read would land in the developer's own preset",
                       2);
        return;
    }
    const std::string expected = probe.launch.variable(segmentDivisionReadVariable).value_or("");
    const auto location = ConfigStore::url();
    const auto bytes = ConfigStore::read(location);
    if (!bytes) {
        report.endWith(std::string(readPrefix) + "no scratch preset at " + location.string(), 1);
        return;
    }
    PresetImport imported;
    try {
        imported = PresetEnvelopeIO::importPreset(*bytes, BundledPalette());
    } catch (const std::exception& error) {
        report.endWith(std::string(readPrefix) + error.what(), 1);
        return;
    }
    const auto store = probeSettingsStore(imported.snapshot);
    const auto stored = store->reader(segmentDivisionChromeID())->string(divisionKey());
    const auto verdict = judgeSegmentDivisionRead(stored, expected);
    report.endWith(verdict.line, verdict.passed ? 0 : 1);
}

} // namespace vorlane::probes
