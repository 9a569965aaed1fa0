// What a preset action came to: a save through the panel, or an import of a file. Every outcome
// is told to the user by one result alert built from it.
#pragma once

#include "Engine/Configuration/PresetRefusal.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"

#include <string>
#include <variant>
#include <vector>

namespace vorlane {

// What a load tells its caller.
struct PresetLoadReport {
    std::vector<std::string> partTitles;
    bool isWhole = true;
    std::vector<std::string> skippedExtensionIDs;
    bool operator==(const PresetLoadReport&) const = default;
};

struct PresetSaved {
    // The saved file's last path component.
    std::string name;
    SharedConfigPartSelection selection;
};
struct PresetImported {
    std::vector<PresetWarning> warnings;
    PresetLoadReport report;
    // The chrome numbers the file held outside their bands, and what was applied instead.
    std::vector<ClampedChromeValue> clampedValues;
};
struct PresetImportRefused {
    PresetRefusal refusal;
};
struct PresetImportKeptNothing {
    // The file carries no part known here, as opposed to the user deselecting every part.
    bool resolvedNoPart = false;
};
struct PresetSaveFailed {};
struct PresetImportReadFailed {};
// The user stopped at the review.
struct PresetImportStopped {};

using PresetActionResult =
    std::variant<PresetSaved, PresetImported, PresetImportRefused, PresetImportKeptNothing,
                 PresetSaveFailed, PresetImportReadFailed, PresetImportStopped>;

} // namespace vorlane
