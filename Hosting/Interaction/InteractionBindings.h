// What a click or a scroll does on each part of the bar: the four interaction scopes, the two
// gesture vectors, the actions a gesture can be bound to, and the six bindable slots with their
// settings keys and shipped values. The stored bindings are settings of the group membership
// extension, which shows them as a matrix on its page.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Surface/GestureDirection.h"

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

    // A key of an earlier format, removed from stored settings.
    static constexpr std::string_view retiredChildScrollKey = "binding.child.scroll";
    // The bag without the retired key (unchanged when it has none).
    static SettingsBag draining(SettingsBag bag);

    bool operator==(const InteractionBindings&) const = default;
};

// What a user group may store for a click on its members or on its chrome: "default",
// "activate", "cycle", "none".
enum class InteractionOverrideChoice { useDefault, activate, cycle, doNothing };

const std::string& rawValue(InteractionOverrideChoice value);
std::optional<InteractionOverrideChoice> parseInteractionOverrideChoice(std::string_view text);
const std::vector<InteractionOverrideChoice>& allInteractionOverrideChoices();
// useDefault keeps the default; activate and cycle give that action; doNothing gives none.
std::optional<InteractionAction> resolved(InteractionOverrideChoice choice,
                                          std::optional<InteractionAction> defaultAction);

// The click overrides a user group keeps in its knobs.
namespace GroupInteractionOverrides {

inline constexpr std::string_view childClickKey = "binding.child.click";
inline constexpr std::string_view containerClickKey = "binding.container.click";
// A Boolean knob of an earlier format.
inline constexpr std::string_view retiredClickCyclesWindowsKey = "click-cycles-windows";

// The knob of a click on a member or on the chrome; none otherwise.
std::optional<std::string> key(InteractionScope scope, InteractionVector vector);
// The stored choice; useDefault for scrolls, the other scopes, a missing key, a value that is no
// text and a text that names no choice.
InteractionOverrideChoice choice(InteractionScope scope, InteractionVector vector,
                                 const SettingsBag& knobs);
std::optional<InteractionAction> action(InteractionScope scope, InteractionVector vector,
                                        const SettingsBag& knobs,
                                        std::optional<InteractionAction> globalDefault);
// Drops a Boolean "click-cycles-windows" and, unless the knobs hold a member click already,
// stores "cycle" (true) or "activate" (false) in its place. Knobs without it, or with a value
// that is no Boolean, come back unchanged.
SettingsBag migratingRetiredClickCyclesWindows(SettingsBag knobs);

} // namespace GroupInteractionOverrides

namespace InteractionScopeClassifier {

// A member: child for a click, container for a scroll (scrolling a member scrolls its group).
// Otherwise topLevel for an item that activates itself or does not expand, container for one
// that expands and has no activation of its own. The caller uses background over no item.
InteractionScope scope(bool isMemberOfContainer, bool vendsExpandable, bool vendsActivate,
                       InteractionVector vector);

} // namespace InteractionScopeClassifier

namespace InteractionDispatchDecision {

// The bindings' slot, with a user group's click override for a click on a member or chrome.
std::optional<InteractionAction> action(InteractionScope scope, InteractionVector vector,
                                        const InteractionBindings& bindings,
                                        const SettingsBag& overrides);
// The members, in order, of an item that has members and no activation of its own; otherwise
// the item itself alone.
std::vector<ItemIdentity> activationTargets(const ItemIdentity& ownIdentity, bool vendsOwnActivate,
                                            const std::vector<ItemIdentity>& memberIdentities);
// The direction unchanged, or the other one when inverted.
GestureDirection direction(GestureDirection raw, bool inverted);

} // namespace InteractionDispatchDecision

} // namespace vorlane
