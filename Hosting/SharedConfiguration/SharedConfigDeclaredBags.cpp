// Taking the settings of undeclared extensions out of an imported configuration.
#include "Hosting/SharedConfiguration/SharedConfigDeclaredBags.h"

#include "Platform/Faults/PlantedFault.h"

namespace vorlane {

// Divides a snapshot's extension settings by whether the lockfile lists their id, keeping the
// snapshot's order on both sides. The overload for imports runs the one for snapshots and puts the
// reduced snapshot into a copy of the import.
SharedConfigDeclaredBags::Reading SharedConfigDeclaredBags::reading(const ConfigSnapshot& snapshot,
                                                                    const Lockfile& lockfile) {
    const auto declared = lockfile.ids();
    Reading result{snapshot, {}};
    // The snapshot is copied whole and only this list rebuilt, so the other fields need no
    // handling here.
    result.snapshot.extensionSettings.clear();
    for (const auto& entry : snapshot.extensionSettings) {
        if (declared.contains(entry.id) || platform::plantedFault("keep-undeclared-bags")) {
            result.snapshot.extensionSettings.push_back(entry);
        } else {
            result.undeclared.push_back(entry.id);
        }
    }
    return result;
}

SharedConfigDeclaredBags::ImportReading
SharedConfigDeclaredBags::reading(const PresetImport& imported) {
    auto read = reading(imported.snapshot, imported.lockfile);
    ImportReading result{imported, std::move(read.undeclared)};
    // With nothing taken out, the copied import already holds the right snapshot.
    if (!result.undeclared.empty()) {
        result.imported.snapshot = std::move(read.snapshot);
    }
    return result;
}

} // namespace vorlane
