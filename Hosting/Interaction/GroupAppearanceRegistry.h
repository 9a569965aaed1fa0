// The looks a user group's chrome can be drawn with; the last one registered is in force.
#pragma once

#include "Hosting/Interaction/GroupAppearanceStrategy.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only. Shared by the group membership decoration and the host, which registers the
// shipped looks.
class GroupAppearanceRegistry final {
public:
    GroupAppearanceRegistry() = default;
    GroupAppearanceRegistry(const GroupAppearanceRegistry&) = delete;
    GroupAppearanceRegistry& operator=(const GroupAppearanceRegistry&) = delete;

    // Stores the look under its identifier; a look of an identifier already registered replaces
    // it in place, keeping its position. Throws std::invalid_argument for a null look.
    void registerStrategy(std::shared_ptr<const GroupAppearanceStrategy> strategy);
    std::shared_ptr<const GroupAppearanceStrategy> resolve(const std::string& id) const;
    // The look of the newest identifier; a white outline of width 1 when there is none.
    std::shared_ptr<const GroupAppearanceStrategy> active() const;

    // The shipped looks, in this order: the white outline, then the surface look over each
    // group's knobs with the outline as its fallback (so the surface look is in force).
    void registerShippedStrategies(GroupSurfaceAppearanceStrategy::KnobsLookup knobs);

    const std::vector<std::string>& registrationOrder() const { return registrationOrder_; }

private:
    std::map<std::string, std::shared_ptr<const GroupAppearanceStrategy>> strategiesByID_;
    std::vector<std::string> registrationOrder_;
};

} // namespace vorlane
