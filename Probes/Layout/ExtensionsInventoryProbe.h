// The settings window's extensions page declares its installed-extensions list, and that list,
// drawn off screen, shows exactly one table row per extension the extensions model holds. An
// optional picture of the drawn list goes to the folder VORLANE_PROBE_EXTENSIONS_INVENTORY_DIR
// names.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view extensionsInventoryFolderVariable =
    "VORLANE_PROBE_EXTENSIONS_INVENTORY_DIR";
inline constexpr std::string_view extensionsInventoryPicture = "extensions-inventory.png";

// "INVENTORY: rowCount=<n> ids=[\"a\", \"b\"]", the identifiers sorted.
std::string inventoryRowsLine(std::vector<std::string> ids);

// "INVENTORY PROBE: OK" only when the model holds rows and the table drew as many (a table that
// was not found counts -1).
bool inventoryHolds(std::size_t rowCount, int drawnRows);

void runExtensionsInventoryProbe(const ProbeRun& run);

} // namespace vorlane::probes
