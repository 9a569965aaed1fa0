// Evaluation and composition of settings visibility conditions.
#include "Engine/Model/SettingsCondition.h"

#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <utility>

namespace vorlane {

// The nested braces build one set with one clause, the shape for which key() and visibleValues()
// have an answer. An empty visibleValues is accepted and gives a clause that no value satisfies.
SettingsCondition::SettingsCondition(std::string key, std::vector<std::string> visibleValues)
    : alternativeSets_{Alternatives{{Clause{std::move(key), std::move(visibleValues)}}}} {}

SettingsCondition::SettingsCondition(std::vector<Alternatives> alternativeSets)
    : alternativeSets_(std::move(alternativeSets)) {}

// Sets are joined as they are, without merging duplicates: all({a, a}) for a single-clause a has
// two sets, so it is not equal to a and its key() is nullopt.
SettingsCondition SettingsCondition::all(const std::vector<SettingsCondition>& conditions) {
    std::vector<Alternatives> sets;
    for (const auto& condition : conditions) {
        sets.insert(sets.end(), condition.alternativeSets_.begin(),
                    condition.alternativeSets_.end());
    }
    return SettingsCondition(std::move(sets));
}

SettingsCondition SettingsCondition::any(const std::vector<SettingsCondition>& conditions) {
    // The fold below starts from front(), which needs at least one element. Returning no sets here
    // would mean "always holds", the opposite of an empty disjunction.
    if (conditions.empty()) {
        return SettingsCondition(std::vector<Alternatives>{Alternatives{}});
    }
    // Folds the operands in pairwise: (A and B) or (C and D) becomes (A or C) and (A or D) and (B
    // or C) and (B or D). An operand without sets always holds, and it empties the product, so the
    // result always holds too.
    std::vector<Alternatives> sets = conditions.front().alternativeSets_;
    for (auto next = conditions.begin() + 1; next != conditions.end(); ++next) {
        std::vector<Alternatives> product;
        product.reserve(sets.size() * next->alternativeSets_.size());
        for (const auto& outer : sets) {
            for (const auto& inner : next->alternativeSets_) {
                // Copied because each outer set is paired with every inner one. Outer clauses stay
                // in front, so openingValues() prefers the earliest operand that has a clause.
                Alternatives joined = outer;
                joined.clauses.insert(joined.clauses.end(), inner.clauses.begin(),
                                      inner.clauses.end());
                product.push_back(std::move(joined));
            }
        }
        // Replaced only after both loops, since `outer` refers into `sets`.
        sets = std::move(product);
    }
    return SettingsCondition(std::move(sets));
}

bool SettingsCondition::isSatisfied(const ValueLookup& currentValue) const {
    for (const auto& set : alternativeSets_) {
        const bool holds =
            std::any_of(set.clauses.begin(), set.clauses.end(), [&](const Clause& c) {
                const std::optional<std::string> value = currentValue(c.key);
                // A key with nothing stored fails the clause whatever its visible values are.
                return value && std::any_of(c.visibleValues.begin(), c.visibleValues.end(),
                                            [&](const std::string& v) {
                                                return platform::canonicallyEqual(*value, v);
                                            });
            });
        if (!holds) {
            return false;
        }
    }
    return true;
}

// The pointer leads into alternativeSets_, so it is valid only while this condition lives
// unchanged; key() and visibleValues() copy from it at once. A second clause gives nullptr even
// when it repeats the first one's key.
const SettingsCondition::Clause* SettingsCondition::onlyClause() const {
    const Clause* found = nullptr;
    for (const auto& set : alternativeSets_) {
        for (const auto& clause : set.clauses) {
            if (found != nullptr) {
                return nullptr;
            }
            found = &clause;
        }
    }
    return found;
}

std::optional<std::string> SettingsCondition::key() const {
    if (const Clause* clause = onlyClause()) {
        return clause->key;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> SettingsCondition::visibleValues() const {
    if (const Clause* clause = onlyClause()) {
        return clause->visibleValues;
    }
    return std::nullopt;
}

std::vector<std::string> SettingsCondition::controllingKeys() const {
    std::vector<std::string> keys;
    for (const auto& set : alternativeSets_) {
        for (const auto& clause : set.clauses) {
            // A linear search over the result keeps the order of first appearance, which a sorted
            // set would lose.
            if (std::find(keys.begin(), keys.end(), clause.key) == keys.end()) {
                keys.push_back(clause.key);
            }
        }
    }
    return keys;
}

std::optional<std::map<std::string, std::string>> SettingsCondition::openingValues() const {
    std::map<std::string, std::string> values;
    for (const auto& set : alternativeSets_) {
        if (set.clauses.empty() || set.clauses.front().visibleValues.empty()) {
            return std::nullopt;
        }
        const Clause& first = set.clauses.front();
        values[first.key] = first.visibleValues.front();
    }
    // A condition without sets arrives here with an empty map, meaning nothing needs writing,
    // which differs from nullopt.
    return values;
}

} // namespace vorlane
