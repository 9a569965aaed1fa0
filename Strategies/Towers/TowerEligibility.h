// Whether a bar item may open a hover tower at all.
#pragma once

#include "Engine/Model/TextSet.h"

namespace vorlane {

class TowerEligibility final {
public:
    TowerEligibility() = delete;

    // True when the item offers "expandable", or else when it offers any of the window verbs;
    // keys compare as canonical text. Two empty sets give false.
    static bool isEligible(const TextSet& capabilityKeys, const TextSet& windowVerbKeys);
};

} // namespace vorlane
