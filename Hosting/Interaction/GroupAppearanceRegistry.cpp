// Registering and choosing the look of user groups.
#include "Hosting/Interaction/GroupAppearanceRegistry.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlane {

// Keeps group looks by identifier, beside a list of identifiers in the order they first arrived,
// and puts the look of the last identifier in force. The map and the list change together in
// registerStrategy, which the shipped looks go through as well.
void GroupAppearanceRegistry::registerStrategy(
    std::shared_ptr<const GroupAppearanceStrategy> strategy) {
    platform::assertMainThread("GroupAppearanceRegistry.register");
    if (!strategy) {
        throw std::invalid_argument("a group look registration needs a look");
    }
    // Copied out before the pointer is moved into the map below.
    const std::string id = strategy->id();
    // Tested before the map is written, as the identifier would be found afterwards in any case.
    // Registering A, B and then A again leaves the order A, B, so B stays in force.
    if (!strategiesByID_.contains(id)) {
        registrationOrder_.push_back(id);
    }
    strategiesByID_[id] = std::move(strategy);
}

std::shared_ptr<const GroupAppearanceStrategy>
GroupAppearanceRegistry::resolve(const std::string& id) const {
    platform::assertMainThread("GroupAppearanceRegistry.resolve");
    const auto found = strategiesByID_.find(id);
    return found == strategiesByID_.end() ? nullptr : found->second;
}

std::shared_ptr<const GroupAppearanceStrategy> GroupAppearanceRegistry::active() const {
    platform::assertMainThread("GroupAppearanceRegistry.active");
    if (!registrationOrder_.empty()) {
        if (auto strategy = resolve(registrationOrder_.back())) {
            return strategy;
        }
    }
    // Built afresh on each call, so two calls return different pointers to equal looks.
    return std::make_shared<OutlineGroupAppearanceStrategy>(
        std::string(OutlineGroupAppearanceStrategy::shippedID),
        OutlineGroupAppearanceStrategy::defaultColor(), 1.0);
}

void GroupAppearanceRegistry::registerShippedStrategies(
    GroupSurfaceAppearanceStrategy::KnobsLookup knobs) {
    auto outline = std::make_shared<OutlineGroupAppearanceStrategy>(
        std::string(OutlineGroupAppearanceStrategy::shippedID),
        OutlineGroupAppearanceStrategy::defaultColor(), 1.0);
    // The pointer is shared, not moved, because the surface look holds this same outline as its
    // fallback; registering another outline later does not change that fallback.
    registerStrategy(outline);
    registerStrategy(std::make_shared<GroupSurfaceAppearanceStrategy>(
        std::string(GroupSurfaceAppearanceStrategy::shippedID), std::move(knobs), outline));
}

} // namespace vorlane
