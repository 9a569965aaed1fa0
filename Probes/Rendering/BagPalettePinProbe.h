// How a configuration pins the built-in extensions whose settings bags it carries, on the user's
// stored configuration and on fifteen built-in settings rows: every such extension reaches the
// lockfile the writer makes, the bag survives writing and reading the preset format unchanged, a
// pin at another major version is refused with the extension's name, and an identifier this
// build does not ship cannot be obtained. Nothing is drawn or written.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/PresetImport.h"
#include "Engine/Configuration/VersionPalette.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view bagPalettePinVariable = "VORLANE_PROBE_BAG_PALETTE_PIN";

// One built-in settings row: the extension that owns the key.
struct BagPinRow {
    std::string extensionID;
    std::string key;

    bool operator==(const BagPinRow&) const = default;
};

// The fifteen rows, in the order they are checked.
const std::vector<BagPinRow>& builtInBagPinRows();

// The identifiers a configuration pins: its referenced identifiers (the three strategies, then
// the sources), then those of its extension settings, each kept once at its first appearance.
std::vector<std::string> lockfilePinFormula(const ConfigSnapshot& snapshot);

// The snapshot with every extension-settings entry of the row's extension replaced by one entry,
// at the end, whose bag holds only the row's key with the text "probe-" + the identifier.
ConfigSnapshot bagPinProbeSnapshot(const ConfigSnapshot& snapshot, const BagPinRow& row);

// The three criteria of one row ("-reaches-the-lockfile", "-round-trips-without-refusing",
// "-major-drift-refuses-by-name"), each judged against `palette`.
void checkBagPalettePinRow(ProbeReport& report, const BagPinRow& row,
                           const PresetImport& realImport, const VersionPalette& palette,
                           CriterionFailureList& failures);

// Every criterion of a run over the stored configuration's bytes (none: no stored file), in
// report order; the failed names.
CriterionFailureList checkBagPalettePins(ProbeReport& report,
                                         const std::optional<std::vector<std::uint8_t>>& stored,
                                         const VersionPalette& palette);

// "BAG PALETTE PIN PROBE: OK", or ": FAIL " and the failed names joined by ",".
std::string bagPalettePinVerdict(const CriterionFailureList& failures);

// Reads the stored configuration, reports every criterion and ends the process (0 or 1).
void runBagPalettePinProbe(const ProbeRun& run);

} // namespace vorlane::probes
