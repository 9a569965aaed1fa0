// The interaction vocabulary's texts and the bindable slots.
#include "Hosting/Interaction/InteractionBindings.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

const platform::RawTextTable<InteractionScope>& scopeTable() {
    static const platform::RawTextTable<InteractionScope> table(
        "InteractionScope", {{InteractionScope::child, "child"},
                             {InteractionScope::container, "container"},
                             {InteractionScope::topLevel, "topLevel"},
                             {InteractionScope::background, "background"}});
    return table;
}

const platform::RawTextTable<InteractionVector>& vectorTable() {
    static const platform::RawTextTable<InteractionVector> table(
        "InteractionVector",
        {{InteractionVector::click, "click"}, {InteractionVector::scroll, "scroll"}});
    return table;
}

const platform::RawTextTable<InteractionAction>& actionTable() {
    static const platform::RawTextTable<InteractionAction> table(
        "InteractionAction",
        {{InteractionAction::activate, "activate"}, {InteractionAction::cycle, "cycle"}});
    return table;
}

const platform::RawTextTable<InteractionOverrideChoice>& choiceTable() {
    static const platform::RawTextTable<InteractionOverrideChoice> table(
        "InteractionOverrideChoice", {{InteractionOverrideChoice::useDefault, "default"},
                                      {InteractionOverrideChoice::activate, "activate"},
                                      {InteractionOverrideChoice::cycle, "cycle"},
                                      {InteractionOverrideChoice::doNothing, "none"}});
    return table;
}

} // namespace

const std::string& rawValue(InteractionScope value) {
    return scopeTable().toString(value);
}
std::optional<InteractionScope> parseInteractionScope(std::string_view text) {
    return scopeTable().parse(text);
}
const std::vector<InteractionScope>& allInteractionScopes() {
    static const std::vector<InteractionScope> cases{
        InteractionScope::child, InteractionScope::container, InteractionScope::topLevel,
        InteractionScope::background};
    return cases;
}

const std::string& rawValue(InteractionVector value) {
    return vectorTable().toString(value);
}
std::optional<InteractionVector> parseInteractionVector(std::string_view text) {
    return vectorTable().parse(text);
}
const std::vector<InteractionVector>& allInteractionVectors() {
    static const std::vector<InteractionVector> cases{InteractionVector::click,
                                                      InteractionVector::scroll};
    return cases;
}

const std::string& rawValue(InteractionAction value) {
    return actionTable().toString(value);
}
std::optional<InteractionAction> parseInteractionAction(std::string_view text) {
    return actionTable().parse(text);
}
const std::vector<InteractionAction>& allInteractionActions() {
    static const std::vector<InteractionAction> cases{InteractionAction::activate,
                                                      InteractionAction::cycle};
    return cases;
}

namespace InteractionActionCoding {

std::string encode(std::optional<InteractionAction> action) {
    return action ? rawValue(*action) : std::string(doNothingToken);
}

std::optional<InteractionAction> decodeStored(std::string_view text) {
    return parseInteractionAction(text);
}

} // namespace InteractionActionCoding

InteractionBindings InteractionBindings::standard() {
    return InteractionBindings{InteractionAction::activate, InteractionAction::cycle,
                               InteractionAction::cycle,    InteractionAction::activate,
                               InteractionAction::cycle,    InteractionAction::activate};
}

std::optional<InteractionAction> InteractionBindings::action(InteractionScope scope,
                                                             InteractionVector vector) const {
    const bool click = vector == InteractionVector::click;
    switch (scope) {
    case InteractionScope::child:
        return click ? childClick : std::nullopt;
    case InteractionScope::container:
        return click ? containerClick : containerScroll;
    case InteractionScope::topLevel:
        return click ? topLevelClick : topLevelScroll;
    case InteractionScope::background:
        return click ? std::nullopt : backgroundScroll;
    }
    return std::nullopt;
}

std::optional<std::string> InteractionBindings::settingsKey(InteractionScope scope,
                                                            InteractionVector vector) {
    if ((scope == InteractionScope::child && vector == InteractionVector::scroll) ||
        (scope == InteractionScope::background && vector == InteractionVector::click)) {
        return std::nullopt;
    }
    return "binding." + rawValue(scope) + "." + rawValue(vector);
}

SettingsBag InteractionBindings::draining(SettingsBag bag) {
    bag.values.erase(std::string(retiredChildScrollKey));
    return bag;
}

const std::string& rawValue(InteractionOverrideChoice value) {
    return choiceTable().toString(value);
}
std::optional<InteractionOverrideChoice> parseInteractionOverrideChoice(std::string_view text) {
    return choiceTable().parse(text);
}
const std::vector<InteractionOverrideChoice>& allInteractionOverrideChoices() {
    static const std::vector<InteractionOverrideChoice> cases{
        InteractionOverrideChoice::useDefault, InteractionOverrideChoice::activate,
        InteractionOverrideChoice::cycle, InteractionOverrideChoice::doNothing};
    return cases;
}

std::optional<InteractionAction> resolved(InteractionOverrideChoice choice,
                                          std::optional<InteractionAction> defaultAction) {
    switch (choice) {
    case InteractionOverrideChoice::useDefault:
        return defaultAction;
    case InteractionOverrideChoice::activate:
        return InteractionAction::activate;
    case InteractionOverrideChoice::cycle:
        return InteractionAction::cycle;
    case InteractionOverrideChoice::doNothing:
        return std::nullopt;
    }
    return defaultAction;
}

namespace GroupInteractionOverrides {

std::optional<std::string> key(InteractionScope scope, InteractionVector vector) {
    if (vector != InteractionVector::click) {
        return std::nullopt;
    }
    if (scope == InteractionScope::child) {
        return std::string(childClickKey);
    }
    if (scope == InteractionScope::container) {
        return std::string(containerClickKey);
    }
    return std::nullopt;
}

InteractionOverrideChoice choice(InteractionScope scope, InteractionVector vector,
                                 const SettingsBag& knobs) {
    const auto knob = key(scope, vector);
    if (!knob) {
        return InteractionOverrideChoice::useDefault;
    }
    const auto found = knobs.values.find(*knob);
    if (found == knobs.values.end()) {
        return InteractionOverrideChoice::useDefault;
    }
    const auto text = found->second.asText();
    if (!text) {
        return InteractionOverrideChoice::useDefault;
    }
    return parseInteractionOverrideChoice(*text).value_or(InteractionOverrideChoice::useDefault);
}

std::optional<InteractionAction> action(InteractionScope scope, InteractionVector vector,
                                        const SettingsBag& knobs,
                                        std::optional<InteractionAction> globalDefault) {
    return resolved(choice(scope, vector, knobs), globalDefault);
}

SettingsBag migratingRetiredClickCyclesWindows(SettingsBag knobs) {
    const auto found = knobs.values.find(std::string(retiredClickCyclesWindowsKey));
    if (found == knobs.values.end()) {
        return knobs;
    }
    const auto cycles = found->second.asBool();
    if (!cycles) {
        return knobs;
    }
    knobs.values.erase(found);
    const std::string child(childClickKey);
    if (knobs.values.count(child) == 0) {
        knobs.values.emplace(child, SettingsValue::text(*cycles ? "cycle" : "activate"));
    }
    return knobs;
}

} // namespace GroupInteractionOverrides

namespace InteractionScopeClassifier {

InteractionScope scope(bool isMemberOfContainer, bool vendsExpandable, bool vendsActivate,
                       InteractionVector vector) {
    if (isMemberOfContainer) {
        return vector == InteractionVector::click ? InteractionScope::child
                                                  : InteractionScope::container;
    }
    if (vendsActivate || !vendsExpandable) {
        return InteractionScope::topLevel;
    }
    return InteractionScope::container;
}

} // namespace InteractionScopeClassifier

namespace InteractionDispatchDecision {

std::optional<InteractionAction> action(InteractionScope scope, InteractionVector vector,
                                        const InteractionBindings& bindings,
                                        const SettingsBag& overrides) {
    const auto slot = bindings.action(scope, vector);
    return GroupInteractionOverrides::action(scope, vector, overrides, slot);
}

std::vector<ItemIdentity> activationTargets(const ItemIdentity& ownIdentity, bool vendsOwnActivate,
                                            const std::vector<ItemIdentity>& memberIdentities) {
    if (!vendsOwnActivate && !memberIdentities.empty()) {
        return memberIdentities;
    }
    return {ownIdentity};
}

GestureDirection direction(GestureDirection raw, bool inverted) {
    return inverted ? opposite(raw) : raw;
}

} // namespace InteractionDispatchDecision

} // namespace vorlane
