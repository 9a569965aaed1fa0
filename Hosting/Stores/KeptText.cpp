// The words that say what a store kept of a damaged file.
#include "Hosting/Stores/KeptText.h"

namespace vorlane {

std::string keptText(std::initializer_list<KeptCount> counts) {
    std::string text;
    for (const KeptCount& kept : counts) {
        if (kept.count == 0) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(kept.count) + " ";
        text += kept.count == 1 ? kept.one : kept.many;
    }
    return text;
}

} // namespace vorlane
