// Whether Focus mode's settings survive the way the program stores them: written as text
// through the settings writer, read back and resolved as the settings window's controls resolve
// them, carried in the extension settings of a configuration through a preset export and
// import, and never turned into a dependency of the configuration. It also checks that the
// stored preset decodes and, with an evidence folder, saves a picture of Focus mode's settings
// page as the settings window builds it.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Resolution/SourceRegistry.h"
#include "Probes/Focus/FocusProbeLines.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view focusSettingsVariable = "VORLANE_PROBE_FOCUS_SETTINGS";
inline constexpr std::string_view focusSettingsFolderVariable = "VORLANE_PROBE_FOCUS_SETTINGS_DIR";
inline constexpr std::string_view focusSettingsName = "FOCUS SETTINGS";
inline constexpr std::string_view focusSettingsImageName = "focus-maximized-on.png";

// The planted fault of the preset writer: the export leaves the extension settings out.
inline constexpr std::string_view exportDropsExtensionSettingsFault =
    "preset-export-drops-extension-settings";

// A source registry that registers nothing and signals no one: a settings store of the probe's
// own needs no resolution.
class InertSourceRegistry final : public SourceRegistry {
public:
    void signal(const std::string&) override {}
};

// The focus extension's identifier.
std::string focusExtensionID();

// The extension settings without every entry of the focus extension, the others in their order.
std::vector<ExtensionSelection> withoutFocusEntries(const std::vector<ExtensionSelection>& entries);
// The same, followed by one focus entry carrying `bag`.
std::vector<ExtensionSelection> withFocusEntryLast(const std::vector<ExtensionSelection>& entries,
                                                   const SettingsBag& bag);
bool holdsFocusEntry(const std::vector<ExtensionSelection>& entries);

// The bag as compact JSON ({"values":{...}}, keys sorted); "nil" or "Optional(...)" for a bag
// that may be missing.
std::string focusBagText(const SettingsBag& bag);
std::string focusOptionalBagText(const std::optional<SettingsBag>& bag);

// The round trip: the re-imported bag is present and equal to the written one.
FocusCriterionReading focusBagRoundTripReading(const SettingsBag& wrote,
                                               const std::optional<SettingsBag>& read);

// The probe router's entry: starts the run on the main executor; the run ends the process.
void runFocusSettingsPersistenceProbe(const ProbeRun& run);

} // namespace vorlane::probes
