// Labels of the configuration areas that changed.
#include "Hosting/History/HistoryDiff.h"

namespace vorlane {

std::vector<std::string> HistoryDiff::summarize(const ConfigSnapshot* from,
                                                const ConfigSnapshot& to) {
    if (from == nullptr) {
        return {initialSnapshotLabel};
    }
    std::vector<std::string> labels;
    if (from->layoutManager != to.layoutManager) {
        labels.emplace_back("layout");
    }
    if (from->expansionStrategy != to.expansionStrategy) {
        labels.emplace_back("tower");
    }
    if (from->chromeStrategy != to.chromeStrategy) {
        labels.emplace_back("chrome strategy");
    }
    if (from->chrome != to.chrome) {
        labels.emplace_back("chrome");
    }
    if (from->sections != to.sections) {
        labels.emplace_back("sections");
    }
    if (from->sources != to.sources) {
        labels.emplace_back("sources");
    }
    if (from->extensionSettings != to.extensionSettings) {
        labels.emplace_back("extension settings");
    }
    return labels;
}

} // namespace vorlane
