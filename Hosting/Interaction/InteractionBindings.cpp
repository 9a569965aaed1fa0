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

} // namespace vorlane
