/*
 * Turns stored settings text into the action for a click or scroll. resolve() collects the
 * override knobs of the matching user group, rebuilds the whole table of bindings through
 * stored(), and leaves the final choice to InteractionDispatchDecision. Every slot is read through
 * groupMembershipSetting(), which looks in the settings of one built-in extension. No result is
 * kept between calls, so each call asks the stores again.
 */
#include "Hosting/Interaction/StoredInteractionBindings.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Composition/UserGroupStore.h"

#include <utility>

namespace vorlane {

StoredInteractionBindings::StoredInteractionBindings(std::shared_ptr<SettingsStore> settings,
                                                     std::shared_ptr<UserGroupStore> userGroups)
    : settings_(std::move(settings)), userGroups_(std::move(userGroups)) {}

std::optional<std::string>
StoredInteractionBindings::groupMembershipSetting(const std::string& key) const {
    return settings_->reader(std::string(builtin::groupMembership))->string(key);
}

std::optional<InteractionAction> StoredInteractionBindings::stored(InteractionScope scope,
                                                                   InteractionVector vector) const {
    const auto key = InteractionBindings::settingsKey(scope, vector);
    if (!key) {
        return std::nullopt;
    }
    // A stored text settles the slot: what decodeStored makes of it is returned as it is, and the
    // shipped action is reached only when nothing is stored.
    if (const auto text = groupMembershipSetting(*key)) {
        return InteractionActionCoding::decodeStored(*text);
    }
    return InteractionBindings::standard().action(scope, vector);
}

std::optional<InteractionAction>
StoredInteractionBindings::resolve(InteractionScope scope, InteractionVector vector,
                                   const std::optional<std::string>& containerToken) const {
    platform::assertMainThread("StoredInteractionBindings.resolve");
    SettingsBag overrides;
    if (containerToken) {
        for (const auto& group : userGroups_->effectiveRecords()) {
            // The first group with the token wins. A token no group has leaves the overrides
            // empty, just as no token does.
            if (group.identityToken == *containerToken) {
                overrides = group.knobs;
                break;
            }
        }
    }
    using Scope = InteractionScope;
    using Vector = InteractionVector;
    // Values meet their slots by position alone, so this order must follow the declaration of
    // InteractionBindings.
    const InteractionBindings bindings{
        stored(Scope::child, Vector::click),      stored(Scope::container, Vector::click),
        stored(Scope::container, Vector::scroll), stored(Scope::topLevel, Vector::click),
        stored(Scope::topLevel, Vector::scroll),  stored(Scope::background, Vector::scroll),
    };
    return InteractionDispatchDecision::action(scope, vector, bindings, overrides);
}

bool StoredInteractionBindings::invertsScrollDirection() const {
    // The settings page stores the switch as text; a stored Bool reads as the same text.
    const auto stored =
        groupMembershipSetting(std::string(GroupMembershipExtension::naturalScrollDirectionKey));
    // Only the exact text "false" inverts; an unset switch does not.
    return stored && *stored == "false";
}

} // namespace vorlane
