// The identifier check of a configuration against its lockfile.
#include "Engine/Configuration/ConfigIntegrity.h"

namespace vorlane {

ConfigIntegrity ConfigIntegrity::check(const ConfigSnapshot& snapshot, const Lockfile& lockfile) {
    const auto listed = lockfile.ids();
    for (auto& id : snapshot.referencedIDs()) {
        if (!listed.contains(id)) {
            return missingID(std::move(id));
        }
    }
    return ok();
}

} // namespace vorlane
