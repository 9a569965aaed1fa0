// What a click or a scroll does on the bar as the user set it: the stored bindings of the group
// membership settings, each slot falling back to its shipped action on its own, with the click
// override of the user group that holds the item; and whether scrolls step the other way.
#pragma once

#include "Hosting/Interaction/InteractionBindings.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane {

class SettingsStore;
class UserGroupStore;

// Main thread only. Reads both stores afresh on every call.
class StoredInteractionBindings final {
public:
    // Neither null.
    StoredInteractionBindings(std::shared_ptr<SettingsStore> settings,
                              std::shared_ptr<UserGroupStore> userGroups);

    // The user's binding of one scope and vector; the shipped one when the settings store none,
    // none for the pairs without a slot.
    std::optional<InteractionAction> stored(InteractionScope scope, InteractionVector vector) const;
    // What the click or scroll does, with the click override of the user group whose identity
    // is `containerToken` (none: no group's).
    std::optional<InteractionAction>
    resolve(InteractionScope scope, InteractionVector vector,
            const std::optional<std::string>& containerToken) const;
    // Whether scrolls step backward: the natural-direction switch turned off.
    bool invertsScrollDirection() const;

private:
    std::optional<std::string> groupMembershipSetting(const std::string& key) const;

    std::shared_ptr<SettingsStore> settings_;
    std::shared_ptr<UserGroupStore> userGroups_;
};

} // namespace vorlane
