// What a click or a scroll does on each part of the bar: the four interaction scopes, the two
// gesture vectors, the actions a gesture can be bound to, and the six bindable slots with their
// settings keys and shipped values. The stored bindings are settings of the group membership
// extension, which shows them as a matrix on its page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// "child": a member shown inside a group; "container": a group's own chrome (it expands into
// members and has no activation of its own); "topLevel": any other item; "background": the bar
// outside every item.
enum class InteractionScope { child, container, topLevel, background };
// "click", "scroll".
enum class InteractionVector { click, scroll };
// "activate", "cycle". A slot holds an optional action; none means "do nothing".
enum class InteractionAction { activate, cycle };

const std::string& rawValue(InteractionScope value);
std::optional<InteractionScope> parseInteractionScope(std::string_view text);
const std::vector<InteractionScope>& allInteractionScopes();
const std::string& rawValue(InteractionVector value);
std::optional<InteractionVector> parseInteractionVector(std::string_view text);
const std::vector<InteractionVector>& allInteractionVectors();
const std::string& rawValue(InteractionAction value);
std::optional<InteractionAction> parseInteractionAction(std::string_view text);
const std::vector<InteractionAction>& allInteractionActions();

// The stored text of an optional action.
namespace InteractionActionCoding {

inline constexpr std::string_view doNothingToken = "none";

// "none" for no action, else the action's raw value.
std::string encode(std::optional<InteractionAction> action);
// Exactly "activate" or "cycle" give that action; "none" and every other text give none.
std::optional<InteractionAction> decodeStored(std::string_view text);

} // namespace InteractionActionCoding

struct InteractionBindings {
    std::optional<InteractionAction> childClick;
    std::optional<InteractionAction> containerClick;
    std::optional<InteractionAction> containerScroll;
    std::optional<InteractionAction> topLevelClick;
    std::optional<InteractionAction> topLevelScroll;
    std::optional<InteractionAction> backgroundScroll;

    // Activate a member or an item on click, cycle a group on click and scroll, cycle an item on
    // scroll, activate on a background scroll.
    static InteractionBindings standard();

    // The slot of the scope and vector; none for a scroll on a member and a click on the
    // background, which have no slot.
    std::optional<InteractionAction> action(InteractionScope scope, InteractionVector vector) const;
    // "binding." + scope + "." + vector; none for the two pairs without a slot.
    static std::optional<std::string> settingsKey(InteractionScope scope, InteractionVector vector);

    bool operator==(const InteractionBindings&) const = default;
};

} // namespace vorlane
