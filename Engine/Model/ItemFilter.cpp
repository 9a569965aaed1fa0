// Item filters: matching, equality and the JSON form.
#include "Engine/Model/ItemFilter.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>
#include <utility>

namespace vorlane {

namespace {

bool sameCriterion(const std::optional<TextSet>& a, const std::optional<TextSet>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    // Presence is known to be the same on both sides here, so an absent `a` means both are absent,
    // and a present `a` makes both dereferences valid.
    return !a || textSetsEqual(*a, *b);
}

using Criterion = std::optional<TextSet> ItemFilter::*;

// Equality, writing and reading all loop over this table, so a criterion added here joins all
// three. `matches` names each field itself and has to be extended separately, as does the array's
// count.
constexpr std::array<std::pair<std::string_view, Criterion>, 4> kCriteria{{
    {"identityTokens", &ItemFilter::identityTokens},
    {"sections", &ItemFilter::sections},
    {"capabilityKeys", &ItemFilter::capabilityKeys},
    {"traits", &ItemFilter::traits},
}};

} // namespace

bool ItemFilter::matches(const ItemFacts& facts) const {
    if (identityTokens && !textSetContains(*identityTokens, facts.identity.token)) {
        return false;
    }
    if (sections && !textSetContains(*sections, facts.section)) {
        return false;
    }
    // The direction turns round here: the item's set must include the filter's. An item with
    // "activate" and "expandable" passes a filter asking for "activate", and fails one asking for
    // "activate" and "accept-drop".
    if (capabilityKeys && !textSetIncludes(facts.capabilityKeys, *capabilityKeys)) {
        return false;
    }
    if (traits && !textSetIncludes(facts.traits, *traits)) {
        return false;
    }
    return true;
}

bool ItemFilter::operator==(const ItemFilter& other) const {
    for (const auto& [name, criterion] : kCriteria) {
        if (!sameCriterion(this->*criterion, other.*criterion)) {
            return false;
        }
    }
    return true;
}

nlohmann::json toJson(const ItemFilter& value) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, criterion] : kCriteria) {
        // This tests presence, not content: an empty set is still written, as [], so reading it
        // back does not turn it into an absent criterion.
        if (const auto& set = value.*criterion) {
            object[std::string(name)] = textSetToJson(*set);
        }
    }
    return object;
}

void fromJson(const platform::JsonReader& reader, ItemFilter& out) {
    reader.asObject();
    ItemFilter filter;
    for (const auto& [name, criterion] : kCriteria) {
        if (const auto member = reader.optionalMember(name)) {
            filter.*criterion = readTextSet(*member);
        }
    }
    out = std::move(filter);
}

} // namespace vorlane
