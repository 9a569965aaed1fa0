// The lists of shipped key combinations, made once on first use.
#include "Hosting/SharedConfiguration/ShippedKeyDefaults.h"

namespace vorlane::ShippedKeyDefaults {

// Keeps both lists in function-local statics and returns references, so callers share one copy of
// each; the longer list starts from the shorter.
const std::vector<std::string>& commandDefaults() {
    static const std::vector<std::string> defaults = {
        std::string(openSettings), std::string(groupStepForward), std::string(groupStepBack),
        std::string(settingsUndo), std::string(settingsRedo)};
    return defaults;
}

const std::vector<std::string>& all() {
    static const std::vector<std::string> combinations = [] {
        // Plain auto copies the list, so the append leaves commandDefaults() at five entries.
        auto list = commandDefaults();
        list.push_back(keyboardAccessEntry.description());
        return list;
    }();
    return combinations;
}

} // namespace vorlane::ShippedKeyDefaults
