// What a click or a scroll does on the bar: the user's stored bindings of the group membership
// settings, each slot falling back to its shipped action on its own, with the click override of
// the user group that holds the item; and whether scrolls step the other way.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Platform/Scheduling/MainThread.h"

namespace vorlane {

std::optional<InteractionAction> BarController::storedInteractionAction(InteractionScope scope,
                                                                        InteractionVector vector) {
    const auto key = InteractionBindings::settingsKey(scope, vector);
    if (!key) {
        return std::nullopt;
    }
    if (const auto text = settingText(builtin::groupMembership, *key)) {
        return InteractionActionCoding::decodeStored(*text);
    }
    return InteractionBindings::standard().action(scope, vector);
}

std::optional<InteractionAction>
BarController::resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                                        const std::optional<std::string>& containerToken) {
    platform::assertMainThread("BarController.resolveInteractionAction");
    SettingsBag overrides;
    if (containerToken) {
        for (const auto& group : userGroupStore_->effectiveRecords()) {
            if (group.identityToken == *containerToken) {
                overrides = group.knobs;
                break;
            }
        }
    }
    using Scope = InteractionScope;
    using Vector = InteractionVector;
    const InteractionBindings bindings{
        storedInteractionAction(Scope::child, Vector::click),
        storedInteractionAction(Scope::container, Vector::click),
        storedInteractionAction(Scope::container, Vector::scroll),
        storedInteractionAction(Scope::topLevel, Vector::click),
        storedInteractionAction(Scope::topLevel, Vector::scroll),
        storedInteractionAction(Scope::background, Vector::scroll),
    };
    return InteractionDispatchDecision::action(scope, vector, bindings, overrides);
}

bool BarController::invertsScrollDirection() const {
    // The settings page stores the switch as text; a stored Bool reads as the same text.
    const auto stored = settingText(
        builtin::groupMembership, std::string(GroupMembershipExtension::naturalScrollDirectionKey));
    return stored && *stored == "false";
}

} // namespace vorlane
