// When a settings row (or anything else declared against settings) shows: a rule over the
// current text values of settings keys, kept as an AND of ORs of "key holds one of these values".
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// A condition holds when every alternative set holds; a set holds when at least one of its
// clauses holds; a clause holds when its key has a current value equal to one of its visible
// values. A condition without sets always holds; a set without clauses never does.
//
// Values are compared as Unicode text (canonically equivalent spellings are equal, letter case
// counts). Keys are compared byte for byte, as settings bags key their values.
//
// Equality is structural: the same clauses written in another order make a different condition.
class SettingsCondition {
public:
    // The current value of a key as the settings store reads it as text ("true"/"false",
    // decimal digits, the text itself), or nullopt when nothing is stored.
    using ValueLookup = std::function<std::optional<std::string>(const std::string& key)>;

    // One set holding one clause: holds while `key` has one of `visibleValues`.
    SettingsCondition(std::string key, std::vector<std::string> visibleValues);

    // Holds when every condition holds: their sets concatenated in order. Empty: always holds.
    static SettingsCondition all(const std::vector<SettingsCondition>& conditions);

    // Holds when at least one condition holds. The disjunction is distributed over the sets, so
    // the result has the product of the operands' set counts. Empty: never holds (one empty set).
    static SettingsCondition any(const std::vector<SettingsCondition>& conditions);

    // Asks `currentValue` once per clause examined, in order, stopping at the first set that
    // fails and within a set at the first clause that holds.
    bool isSatisfied(const ValueLookup& currentValue) const;

    // The key and visible values of the only clause, when the condition has exactly one clause
    // in all its sets; otherwise nullopt.
    std::optional<std::string> key() const;
    std::optional<std::vector<std::string>> visibleValues() const;

    // The keys of all clauses, each once, in order of first appearance.
    std::vector<std::string> controllingKeys() const;

    // Values whose writing reveals what the condition hides: for every set, its first clause's
    // key with that clause's first visible value (a later set overwrites an earlier one for the
    // same key). nullopt when some set has no clauses or its first clause no visible values.
    std::optional<std::map<std::string, std::string>> openingValues() const;

    bool operator==(const SettingsCondition&) const = default;

private:
    struct Clause {
        std::string key;
        std::vector<std::string> visibleValues;
        bool operator==(const Clause&) const = default;
    };
    struct Alternatives {
        std::vector<Clause> clauses;
        bool operator==(const Alternatives&) const = default;
    };

    explicit SettingsCondition(std::vector<Alternatives> alternativeSets);

    const Clause* onlyClause() const;

    std::vector<Alternatives> alternativeSets_;
};

} // namespace vorlane
