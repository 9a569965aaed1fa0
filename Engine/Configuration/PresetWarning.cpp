// Selection of warnings by case.
#include "Engine/Configuration/PresetWarning.h"

namespace vorlane {

std::vector<PresetWarning> droppedChromeValueWarnings(const std::vector<PresetWarning>& warnings) {
    std::vector<PresetWarning> dropped;
    for (const auto& warning : warnings) {
        if (warning.is<PresetWarning::DroppedChrome>()) {
            dropped.push_back(warning);
        }
    }
    return dropped;
}

} // namespace vorlane
