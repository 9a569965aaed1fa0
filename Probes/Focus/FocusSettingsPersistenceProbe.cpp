// The focus settings persistence probe.
#include "Probes/Focus/FocusSettingsPersistenceProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/Identity.h"
#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Focus/FocusSettingsPicture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <utility>

namespace vorlane::probes {

namespace {

constexpr std::string_view presentCriterion = "focus-settings-real-preset-present";
constexpr std::string_view decodesCriterion = "focus-settings-real-preset-decodes";
constexpr std::string_view legacyCriterion = "focus-settings-legacy-shape-carries-no-focus-bag";
constexpr std::string_view legacyIDsCriterion =
    "focus-settings-legacy-referencedIDs-excludes-focus";
constexpr std::string_view maximizeCriterion = "focus-settings-maximize-reads-back-true";
constexpr std::string_view widthCriterion = "focus-settings-width-reads-back-55";
constexpr std::string_view xAlignCriterion = "focus-settings-xalign-reads-back-trailing";
constexpr std::string_view unitCriterion = "focus-unit-round-trips";
constexpr std::string_view yAlignCriterion = "focus-settings-yalign-reads-back-bottom";
constexpr std::string_view roundTripCriterion =
    "focus-settings-bag-round-trips-through-export-import";
constexpr std::string_view roundTripIDsCriterion =
    "focus-settings-round-tripped-referencedIDs-still-excludes-focus";

struct Written {
    std::string_view key;
    std::string_view text;
};

bool excludesFocus(const ConfigSnapshot& snapshot) {
    const auto ids = snapshot.referencedIDs();
    return std::find(ids.begin(), ids.end(), focusExtensionID()) == ids.end();
}

PresetMeta probeMeta() {
    return PresetMeta{"probe", "probe", "probe", std::nullopt};
}

// The snapshot with other extension settings, exported and imported again.
PresetImport roundTrip(const ConfigSnapshot& snapshot, std::vector<ExtensionSelection> settings,
                       const Lockfile& lockfile) {
    auto copy = snapshot;
    copy.extensionSettings = std::move(settings);
    const auto bytes = PresetEnvelopeIO::exportPreset(copy, lockfile, probeMeta());
    return PresetEnvelopeIO::importPreset(bytes, BundledPalette{});
}

platform::Task<void> driveFocusSettingsPersistence(ProbeRun probe) {
    platform::assertMainThread("FocusSettingsPersistenceProbe.run");
    ProbeReport report(probe.output);
    const auto focusID = focusExtensionID();
    const auto fail = [&](const std::exception& error) {
        report.criterion(decodesCriterion, false, error.what());
        finishFocusProbe(report, focusSettingsName, probe.tag);
    };

    ConfigSnapshot snapshot;
    Lockfile lockfile;
    const auto bytes = ConfigStore::read(ConfigStore::url());
    if (!bytes) {
        // Nothing stored to read or decode: the rest runs on the configuration the program
        // ships as its first starting point, never on anyone's own files.
        report.unmeasured(presentCriterion, "no config.vorlanepreset on disk");
        report.unmeasured(decodesCriterion,
                          "no stored preset to decode; the rest runs on the shipped Berth preset");
        auto shipped = FlagshipPresets::berth();
        snapshot = std::move(shipped.config);
        lockfile = std::move(shipped.lockfile);
    } else {
        report.precondition(presentCriterion, std::to_string(bytes->size()) + " bytes");
        try {
            auto imported = PresetEnvelopeIO::importPreset(*bytes, BundledPalette{});
            report.precondition(decodesCriterion,
                                "warnings=" + std::to_string(imported.warnings.size()));
            snapshot = std::move(imported.snapshot);
            lockfile = std::move(imported.lockfile);
        } catch (const std::exception& error) {
            fail(error);
            co_return;
        }
    }

    // The shape of a configuration written before Focus mode kept settings: exported and read
    // back, it must still carry no focus bag.
    const bool focusBagThere = holdsFocusEntry(snapshot.extensionSettings);
    try {
        const auto legacy =
            roundTrip(snapshot, withoutFocusEntries(snapshot.extensionSettings), lockfile);
        report.criterion(legacyCriterion, !holdsFocusEntry(legacy.snapshot.extensionSettings),
                         "derived from the live preset, focus bag present there=" +
                             focusBoolText(focusBagThere));
    } catch (const std::exception& error) {
        fail(error);
        co_return;
    }
    report.criterion(legacyIDsCriterion, excludesFocus(snapshot));

    std::map<std::string, SettingsBag> bags;
    for (const auto& entry : snapshot.extensionSettings) {
        bags[entry.id] = entry.settings;
    }
    SettingsStore store(std::make_shared<InertSourceRegistry>(), std::move(bags));
    const auto writer = store.writer();
    const std::vector<Written> writes{{"enabled", "true"},          {"unit", "group"},
                                      {"maximize", "true"},         {"maximizedWidth", "55"},
                                      {"maximizedHeight", "70"},    {"maximizedXAlign", "trailing"},
                                      {"maximizedYAlign", "bottom"}};
    for (const auto& write : writes) {
        auto written = writer->setString(std::string(write.text), std::string(write.key), focusID);
        co_await written;
    }

    const auto reader = store.reader(focusID);
    SettingsToggle toggle;
    toggle.label = "x";
    toggle.defaultValue = false;
    toggle.binding = SettingsBinding{"maximize", std::nullopt};
    SettingsContinuousSlider slider;
    slider.label = "x";
    slider.min = 10;
    slider.max = 100;
    slider.step = 1;
    slider.defaultValue = 100;
    slider.binding = SettingsBinding{"maximizedWidth", std::nullopt};

    const auto maximize = reader->string("maximize");
    report.criterion(maximizeCriterion, toggle.resolvedValue(maximize));
    const auto width = reader->string("maximizedWidth");
    report.criterion(widthCriterion, slider.resolvedValue(width) == 55.0);
    const auto xAlign = reader->string("maximizedXAlign");
    report.criterion(xAlignCriterion, xAlign == "trailing");
    const auto unit = reader->string("unit");
    report.criterion(unitCriterion, FocusExtension::unit(unit) == FocusUnit::group);
    const auto yAlign = reader->string("maximizedYAlign");
    report.criterion(yAlignCriterion, yAlign == "bottom");

    const auto wrote = store.bag(focusID);
    try {
        const auto reimported =
            roundTrip(snapshot, withFocusEntryLast(snapshot.extensionSettings, wrote), lockfile);
        reportFocusCriterion(
            report, roundTripCriterion,
            focusBagRoundTripReading(wrote, reimported.snapshot.settings(focusID)));
        report.criterion(roundTripIDsCriterion, excludesFocus(reimported.snapshot));
    } catch (const std::exception& error) {
        fail(error);
        co_return;
    }

    if (probe.launch.has(focusSettingsFolderVariable)) {
        writeFocusSettingsPicture(probe.launch, focusID);
    }
    finishFocusProbe(report, focusSettingsName, probe.tag);
}

} // namespace

std::string focusExtensionID() {
    return std::string(Identity::extensionNamespace) + ".focus";
}

std::vector<ExtensionSelection>
withoutFocusEntries(const std::vector<ExtensionSelection>& entries) {
    const auto focusID = focusExtensionID();
    std::vector<ExtensionSelection> kept;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
                 [&](const ExtensionSelection& entry) { return entry.id != focusID; });
    return kept;
}

std::vector<ExtensionSelection> withFocusEntryLast(const std::vector<ExtensionSelection>& entries,
                                                   const SettingsBag& bag) {
    auto settings = withoutFocusEntries(entries);
    settings.push_back(ExtensionSelection{focusExtensionID(), bag});
    return settings;
}

bool holdsFocusEntry(const std::vector<ExtensionSelection>& entries) {
    const auto focusID = focusExtensionID();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const ExtensionSelection& entry) { return entry.id == focusID; });
}

std::string focusBagText(const SettingsBag& bag) {
    return platform::dumpCompact(toJson(bag));
}

std::string focusOptionalBagText(const std::optional<SettingsBag>& bag) {
    return bag ? "Optional(" + focusBagText(*bag) + ")" : std::string("nil");
}

FocusCriterionReading focusBagRoundTripReading(const SettingsBag& wrote,
                                               const std::optional<SettingsBag>& read) {
    return {read.has_value() && *read == wrote,
            "wrote=" + focusBagText(wrote) + " read=" + focusOptionalBagText(read)};
}

void runFocusSettingsPersistenceProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveFocusSettingsPersistence, probe).detach();
}

} // namespace vorlane::probes
