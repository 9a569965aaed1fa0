// What a load came to, as text.
#include "Probes/SharedConfig/SharedConfigLoadText.h"

#include "Probes/Kit/ProbeReport.h"

#include <type_traits>
#include <variant>

namespace vorlane::probes {

// Turns the variant a load returns into one line a check can compare, visiting it and choosing the
// branch at compile time from the type it holds. The branches not chosen are discarded for that
// type, which is why one branch may read warnings and another a refusal.
std::string loadResultText(const PresetActionResult& result) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, PresetImported>) {
                return "imported(warnings=" + std::to_string(value.warnings.size()) + ")";
            } else if constexpr (std::is_same_v<T, PresetImportRefused>) {
                return std::string("importRefused(") + value.refusal.what() + ")";
            } else if constexpr (std::is_same_v<T, PresetImportKeptNothing>) {
                return "importKeptNothing(resolvedNoPart=" + truthText(value.resolvedNoPart) + ")";
            } else if constexpr (std::is_same_v<T, PresetSaved>) {
                return "saved(" + value.name + ")";
            } else if constexpr (std::is_same_v<T, PresetSaveFailed>) {
                return "saveFailed";
            } else if constexpr (std::is_same_v<T, PresetImportReadFailed>) {
                return "importReadFailed";
            } else {
                // Catches whatever alternative has no branch above, so a case added to the variant
                // still compiles and reads as importStopped until it gets its own.
                return "importStopped";
            }
        },
        result);
}

} // namespace vorlane::probes
