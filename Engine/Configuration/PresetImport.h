// What a successful preset import hands back: the configuration, its lockfile, the warnings
// the user should see, and the author's description with the parts a shared file carries.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/Lockfile.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetWarning.h"

#include <optional>
#include <vector>

namespace vorlane {

struct PresetImport {
    ConfigSnapshot snapshot;
    Lockfile lockfile;
    // The dropped chrome values of the decoding first, then version drifts in lockfile order.
    std::vector<PresetWarning> warnings;
    PresetMeta meta;
    std::optional<std::vector<PresetCarriedPart>> carriedParts;
    // The chrome numbers the document held outside their bands, in field order, each with the
    // value the snapshot took instead.
    std::vector<ClampedChromeValue> clampedValues;

    bool operator==(const PresetImport&) const = default;
};

} // namespace vorlane
