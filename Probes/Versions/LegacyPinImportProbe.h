// The legacy pin import probe: a configuration whose placement schema marker claims a version
// above the one this build writes is imported into a running bar, and must land as it came
// (marker and section order kept); the next launch over the same file brings it back to this
// build's version and drops the section order it cannot vouch for.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarDriving.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view legacyPinVariable = "VORLANE_PROBE_IMPORT_LEGACY_PIN";
// The marker the fixture claims: above what this build writes.
inline constexpr std::int64_t aboveTargetMarker = 3;

// The layout values and the placement schema version of stored bytes are read by
// storedLayoutValues and storedPlacementSchemaVersion (Probes/Kit/StoredLayoutValues.h).

// Whether the values hold "sectionOrder", whatever its value; false without values.
bool sectionOrderPresent(std::span<const std::uint8_t> bytes);

// The configuration (a package's configuration entry) with its marker set to
// aboveTargetMarker and everything else as it was; none when the layout manager has no settings
// values object.
std::optional<std::vector<std::uint8_t>> aboveTargetFixture(std::span<const std::uint8_t> bytes);

// The result's case name, with its values: "imported(warnings=0)", "importRefused(...)", ...
std::string importResultText(const PresetActionResult& result);

struct LegacyPinReadings {
    PresetActionResult importResult = PresetImportReadFailed{};
    std::optional<std::int64_t> liveMarkerBeforeImport;
    std::optional<std::int64_t> landedMarker;
    bool landedOrderPresent = false;
    std::optional<std::int64_t> healedMarker;
    // None when the final file could not be read.
    std::optional<bool> healedOrderPresent;
};

// The import leg: this build's marker before the import, the fixture's after it.
bool legacyPinImportLegPassed(const LegacyPinReadings& readings);
// The whole run: the import leg, then the relaunch healed the file to this build's marker
// without a section order, which the import had kept.
bool legacyPinPassed(const LegacyPinReadings& readings);
// "importResult=... liveMarkerBeforeImport=Optional(1) landedMarker=Optional(3)
// landedOrderPresent=true healedMarker=Optional(1) healedOrderPresent=Optional(false)".
std::string legacyPinDetail(const LegacyPinReadings& readings);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runLegacyPinImportProbe(const ProbeRun& run);

} // namespace vorlane::probes
