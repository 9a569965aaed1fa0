// Checking and recording applied configurations.
#include "Engine/Configuration/ConfigApplier.h"

#include "Engine/Contributions/ExtensionError.h"

#include <utility>

namespace vorlane {

ConfigIntegrity ConfigApplier::validate(const ConfigSnapshot& snapshot,
                                        const Lockfile& lockfile) const {
    return ConfigIntegrity::check(snapshot, lockfile);
}

void ConfigApplier::apply(const ConfigSnapshot& snapshot) {
    if (selectedLayoutManagerID_ && *selectedLayoutManagerID_ != snapshot.layoutManager.id) {
        throw ExtensionError::layoutManagerAlreadyRegistered();
    }
    // Every copy is made before the first field changes, so a failed allocation leaves the
    // earlier record whole.
    std::optional<std::string> layoutManager = snapshot.layoutManager.id;
    std::optional<std::string> expansion = snapshot.expansionStrategy.id;
    std::optional<std::string> chrome = snapshot.chromeStrategy.id;
    std::vector<std::string> sources;
    sources.reserve(snapshot.sources.size());
    for (const auto& source : snapshot.sources) {
        sources.push_back(source.id);
    }
    selectedLayoutManagerID_.swap(layoutManager);
    activeExpansionID_.swap(expansion);
    activeChromeID_.swap(chrome);
    loadedSourceIDs_.swap(sources);
}

} // namespace vorlane
