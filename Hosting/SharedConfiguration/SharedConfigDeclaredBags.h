// Before an imported configuration is used, the settings of extensions its lockfile does not
// declare are taken out, and their extension ids reported.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/Lockfile.h"
#include "Engine/Configuration/PresetImport.h"

#include <string>
#include <vector>

namespace vorlane {

class SharedConfigDeclaredBags final {
public:
    SharedConfigDeclaredBags() = delete;

    struct Reading {
        ConfigSnapshot snapshot;
        // The id of each removed entry, in snapshot order, repeated ids repeated.
        std::vector<std::string> undeclared;

        bool operator==(const Reading&) const = default;
    };

    struct ImportReading {
        PresetImport imported;
        std::vector<std::string> undeclared;

        bool operator==(const ImportReading&) const = default;
    };

    // The snapshot with only the extension settings entries whose id the lockfile lists (an
    // empty lockfile lists none); every other field unchanged.
    static Reading reading(const ConfigSnapshot& snapshot, const Lockfile& lockfile);
    // The same for an import's snapshot and lockfile; the lockfile, warnings, meta and carried
    // parts are kept as they are.
    static ImportReading reading(const PresetImport& imported);
};

} // namespace vorlane
