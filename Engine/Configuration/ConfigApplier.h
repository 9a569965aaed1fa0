// Bookkeeping of the configuration last applied: checks a snapshot against a lockfile and
// records which strategies and sources it chose. The layout manager, once chosen, is fixed.
#pragma once

#include "Engine/Configuration/ConfigIntegrity.h"
#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/Lockfile.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Calls no registry and changes no store. Used from one thread at a time.
class ConfigApplier final {
public:
    ConfigApplier() = default;

    // The lockfile identifier check; reads and changes none of the applier's state.
    ConfigIntegrity validate(const ConfigSnapshot& snapshot, const Lockfile& lockfile) const;

    // Records the snapshot's strategy and source identifiers. Throws
    // ExtensionError::layoutManagerAlreadyRegistered, changing nothing, when a layout manager
    // other than the snapshot's was recorded before. Does not validate.
    void apply(const ConfigSnapshot& snapshot);

    const std::optional<std::string>& selectedLayoutManagerID() const {
        return selectedLayoutManagerID_;
    }
    const std::optional<std::string>& activeExpansionID() const { return activeExpansionID_; }
    const std::optional<std::string>& activeChromeID() const { return activeChromeID_; }
    const std::vector<std::string>& loadedSourceIDs() const { return loadedSourceIDs_; }

private:
    std::optional<std::string> selectedLayoutManagerID_;
    std::optional<std::string> activeExpansionID_;
    std::optional<std::string> activeChromeID_;
    std::vector<std::string> loadedSourceIDs_;
};

} // namespace vorlane
