// Settings visibility conditions: evaluation (with the order and number of lookups), the
// distribution of `any` over the sets, and the single-clause, key and opening-value views.
#include "Engine/Model/SettingsCondition.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace vorlane;

namespace {

using Values = std::map<std::string, std::string>;
using Keys = std::vector<std::string>;

// Builds a condition of one set with one clause: the value stored under key must be among values.
SettingsCondition is(std::string key, std::vector<std::string> values) {
    return SettingsCondition(std::move(key), std::move(values));
}

// Evaluates against `values` and records every key asked for, in order.
bool evaluate(const SettingsCondition& condition, const Values& values, Keys& asked) {
    // The lookup handed to the condition notes the key before it searches, so keys without a
    // stored value are recorded too. Keys are appended to asked and never cleared, so a caller
    // that wants the lookups of one evaluation passes an empty list.
    return condition.isSatisfied([&](const std::string& key) -> std::optional<std::string> {
        asked.push_back(key);
        const auto found = values.find(key);
        if (found == values.end()) {
            // Absence is passed on as such and not as "", because a clause that lists the empty
            // text must fail when nothing is stored.
            return std::nullopt;
        }
        return found->second;
    });
}

// A condition is a list of sets that must all hold, and a set holds when one of its clauses does.
// The result alone cannot show how the clauses are grouped, so each case also fixes the sequence
// of lookups.
struct EvaluationCase {
    const char* name;
    SettingsCondition condition;
    Values values;
    bool satisfied;
    Keys asked; // the lookups, in order: they reveal the sets, their clauses and the stops
};

// Failures name the case rather than dump its bytes.
void PrintTo(const EvaluationCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsConditionEvaluation : public ::testing::TestWithParam<EvaluationCase> {};

// Evaluation goes set by set and clause by clause, leaves a set at its first holding clause, and
// stops altogether at the first set without one.
TEST_P(SettingsConditionEvaluation, HoldsAndAsksAsExpected) {
    const EvaluationCase& c = GetParam();
    Keys asked;
    EXPECT_EQ(evaluate(c.condition, c.values, asked), c.satisfied);
    // A key comes up again for each clause that reaches it, since answers are not remembered
    // between sets. For kDistributed with only c stored as "z", the first set asks a and c and the
    // second b and c.
    EXPECT_EQ(asked, c.asked);
}

// (a in [x] and b in [y]) or (c in [z]), which distributes to (a or c) and (b or c).
const SettingsCondition kDistributed = SettingsCondition::any(
    {SettingsCondition::all({is("a", {"x"}), is("b", {"y"})}), is("c", {"z"})});

// The two empty combinations follow from the grouping: all of nothing has no sets and so holds,
// while any of nothing has one empty set, which no clause can satisfy. Distribution keeps both
// meanings. Pairing with no sets gives no sets, so the result holds without a lookup; pairing with
// one empty set gives back the other operand's clauses. The names from the last argument become
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsConditionEvaluation,
    ::testing::Values(
        EvaluationCase{"NoSetsHoldsWithoutAsking", SettingsCondition::all({}), {}, true, {}},
        EvaluationCase{
            "NoSetsHoldsWhateverIsStored", SettingsCondition::all({}), {{"a", "x"}}, true, {}},
        EvaluationCase{
            "AnyOfNothingNeverHolds", SettingsCondition::any({}), {{"a", "x"}}, false, {}},
        EvaluationCase{"ClauseHoldsOnAnyListedValue",
                       is("mode", {"compact", "wide"}),
                       {{"mode", "wide"}},
                       true,
                       {"mode"}},
        EvaluationCase{"ClauseFailsOnAnUnlistedValue",
                       is("mode", {"compact", "wide"}),
                       {{"mode", "tall"}},
                       false,
                       {"mode"}},
        EvaluationCase{"AbsentValueFailsEvenAgainstEmptyText", is("a", {""}), {}, false, {"a"}},
        EvaluationCase{"EmptyTextStoredMatchesEmptyText", is("a", {""}), {{"a", ""}}, true, {"a"}},
        EvaluationCase{"NoVisibleValuesNeverHolds", is("a", {}), {{"a", "x"}}, false, {"a"}},
        EvaluationCase{
            "LetterCaseCounts", is("show", {"true"}), {{"show", "True"}}, false, {"show"}},
        EvaluationCase{"NoTrimming", is("show", {"true"}), {{"show", "true "}}, false, {"show"}},
        EvaluationCase{"CanonicallyEquivalentSpellingsMatch",
                       is("style", {"caf\u00e9"}),
                       {{"style", "cafe\u0301"}},
                       true,
                       {"style"}},
        EvaluationCase{"DifferentAccentsDoNotMatch",
                       is("style", {"caf\u00e9"}),
                       {{"style", "cafe\u0300"}},
                       false,
                       {"style"}},
        EvaluationCase{"AllStopsAtTheFirstFailingSet",
                       SettingsCondition::all({is("a", {"x"}), is("b", {"y"})}),
                       {{"b", "y"}},
                       false,
                       {"a"}},
        EvaluationCase{"AllNeedsEverySet",
                       SettingsCondition::all({is("a", {"x"}), is("b", {"y"})}),
                       {{"a", "x"}, {"b", "y"}},
                       true,
                       {"a", "b"}},
        EvaluationCase{"AnyStopsAtTheFirstHoldingClause",
                       SettingsCondition::any({is("a", {"x"}), is("b", {"y"})}),
                       {{"a", "x"}, {"b", "y"}},
                       true,
                       {"a"}},
        EvaluationCase{"AnyHoldsOnTheSecondClause",
                       SettingsCondition::any({is("a", {"x"}), is("b", {"y"})}),
                       {{"b", "y"}},
                       true,
                       {"a", "b"}},
        EvaluationCase{"AnyFailsWhenNoClauseHolds",
                       SettingsCondition::any({is("a", {"x"}), is("b", {"y"})}),
                       {{"a", "y"}, {"b", "x"}},
                       false,
                       {"a", "b"}},
        EvaluationCase{"DistributedHoldsOnTheRightOperandAlone",
                       kDistributed,
                       {{"c", "z"}},
                       true,
                       {"a", "c", "b", "c"}},
        EvaluationCase{"DistributedHoldsOnTheLeftOperandAlone",
                       kDistributed,
                       {{"a", "x"}, {"b", "y"}},
                       true,
                       {"a", "b"}},
        EvaluationCase{"DistributedFailsOnHalfOfTheLeftOperand",
                       kDistributed,
                       {{"a", "x"}},
                       false,
                       {"a", "b", "c"}},
        EvaluationCase{"DistributedFailsInTheFirstSet", kDistributed, {}, false, {"a", "c"}},
        EvaluationCase{"AnyWithAnAlwaysHoldingOperandAlwaysHolds",
                       SettingsCondition::any({is("a", {"x"}), SettingsCondition::all({})}),
                       {},
                       true,
                       {}},
        EvaluationCase{"AnyWithANeverHoldingOperandIsTheOther",
                       SettingsCondition::any({SettingsCondition::any({}), is("a", {"x"})}),
                       {{"a", "x"}},
                       true,
                       {"a"}},
        EvaluationCase{"AllKeepsANeverHoldingOperand",
                       SettingsCondition::all({is("a", {"x"}), SettingsCondition::any({})}),
                       {{"a", "x"}},
                       false,
                       {"a"}}),
    [](const auto& info) { return info.param.name; });

// The number of sets in a result of any is the product of its operands' counts, so nesting such
// conditions can make them grow fast, while all just puts the operands' sets one after another.
TEST(SettingsCondition, AnyMultipliesTheSetCounts) {
    // (a and b) or (c and d): four sets, each pairing one of the left with one of the right:
    // (a or c), (a or d), (b or c), (b or d).
    const SettingsCondition product =
        SettingsCondition::any({SettingsCondition::all({is("a", {"1"}), is("b", {"1"})}),
                                SettingsCondition::all({is("c", {"1"}), is("d", {"1"})})});
    const SettingsCondition expected =
        SettingsCondition::all({SettingsCondition::any({is("a", {"1"}), is("c", {"1"})}),
                                SettingsCondition::any({is("a", {"1"}), is("d", {"1"})}),
                                SettingsCondition::any({is("b", {"1"}), is("c", {"1"})}),
                                SettingsCondition::any({is("b", {"1"}), is("d", {"1"})})});
    // Equality looks at structure, so this also fixes the order of the sets: the left operand's
    // sets vary slowest, and the left clause comes first within each.
    EXPECT_EQ(product, expected);

    Keys asked;
    EXPECT_TRUE(evaluate(product, {{"c", "1"}, {"d", "1"}}, asked));
    // In each of the four sets the left clause, a or b, has no stored value and fails, and the
    // right one, c or d, holds. That makes two lookups per set and eight in all.
    EXPECT_EQ(asked, (Keys{"a", "c", "a", "d", "b", "c", "b", "d"}));
}

// Wrapping a single condition in any or all adds no level, so the two sets of both come back
// unchanged, in the same order.
TEST(SettingsCondition, AnyOfOneConditionIsThatCondition) {
    const SettingsCondition both = SettingsCondition::all({is("a", {"x"}), is("b", {"y"})});
    EXPECT_EQ(SettingsCondition::any({both}), both);
    EXPECT_EQ(SettingsCondition::all({both}), both);
    // Empty combinations are told apart: one holds always, the other never.
    EXPECT_NE(SettingsCondition::any({}), SettingsCondition::all({}));
}

// The order of sets, of clauses within a set and of visible values all count. That order can be
// observed: it decides which keys are asked for first and which values openingValues picks.
TEST(SettingsCondition, EqualityIsStructural) {
    EXPECT_EQ(is("a", {"x", "y"}), is("a", {"x", "y"}));
    EXPECT_NE(is("a", {"x", "y"}), is("a", {"y", "x"}));
    EXPECT_NE(is("a", {"x"}), is("b", {"x"}));
    EXPECT_NE(SettingsCondition::all({is("a", {"x"}), is("b", {"y"})}),
              SettingsCondition::all({is("b", {"y"}), is("a", {"x"})}));
    EXPECT_NE(SettingsCondition::any({is("a", {"x"}), is("b", {"y"})}),
              SettingsCondition::any({is("b", {"y"}), is("a", {"x"})}));
    // Logically the same, structurally not: one set of two clauses against two sets.
    EXPECT_NE(SettingsCondition::any({is("a", {"x"}), is("b", {"y"})}),
              SettingsCondition::all({is("a", {"x"}), is("b", {"y"})}));
}

// A case for the view of a condition as one key with its visible values.
struct SingleClauseCase {
    const char* name;
    SettingsCondition condition;
    std::optional<std::string> key;
    // A present empty list, as in the case NoValues, means that there is one clause and it lists
    // nothing; an absent value means that there is not exactly one clause.
    std::optional<std::vector<std::string>> visibleValues;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const SingleClauseCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsConditionSingleClause : public ::testing::TestWithParam<SingleClauseCase> {};

// What counts is the number of clauses over all the sets together, not the number of sets. An
// empty set adds none, so the condition with one clause beside an empty set still reports its key
// and values, although it can never hold. Two clauses on the same key remain two and report
// nothing.
TEST_P(SettingsConditionSingleClause, KeyAndValuesOnlyForExactlyOneClause) {
    const SingleClauseCase& c = GetParam();
    // Both views must be present or absent together, so each case is checked against the two of
    // them.
    EXPECT_EQ(c.condition.key(), c.key);
    EXPECT_EQ(c.condition.visibleValues(), c.visibleValues);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsConditionSingleClause,
    ::testing::Values(
        SingleClauseCase{"MadeFromKeyAndValues", is("mode", {"a", "b"}), "mode",
                         std::vector<std::string>{"a", "b"}},
        SingleClauseCase{"NoValues", is("mode", {}), "mode", std::vector<std::string>{}},
        SingleClauseCase{"AllOfOne", SettingsCondition::all({is("k", {"v"})}), "k",
                         std::vector<std::string>{"v"}},
        // One clause in all, with an empty set beside it.
        SingleClauseCase{"OneClauseBesideAnEmptySet",
                         SettingsCondition::all({SettingsCondition::any({}), is("k", {"v"})}), "k",
                         std::vector<std::string>{"v"}},
        SingleClauseCase{"AllOfTwo", SettingsCondition::all({is("a", {"x"}), is("b", {"y"})}),
                         std::nullopt, std::nullopt},
        SingleClauseCase{"TwoClausesOfTheSameKey",
                         SettingsCondition::any({is("a", {"x"}), is("a", {"y"})}), std::nullopt,
                         std::nullopt},
        SingleClauseCase{"NoSets", SettingsCondition::all({}), std::nullopt, std::nullopt},
        SingleClauseCase{"OneEmptySet", SettingsCondition::any({}), std::nullopt, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// Keys are gathered set by set and clause by clause, and a key already seen is skipped.
TEST(SettingsCondition, ControllingKeysAreEachKeyOnceInOrderOfFirstAppearance) {
    EXPECT_EQ(
        SettingsCondition::all({is("a", {"x"}), is("b", {"y"}), is("a", {"z"})}).controllingKeys(),
        (Keys{"a", "b"}));
    // The sets are (a or c) and (b or c), so c is met before b, although b stands earlier in the
    // expression that kDistributed was built from.
    EXPECT_EQ(kDistributed.controllingKeys(), (Keys{"a", "c", "b"}));
    // Neither empty combination has a clause, so both give no keys, even though one holds and the
    // other does not.
    EXPECT_EQ(SettingsCondition::all({}).controllingKeys(), Keys{});
    EXPECT_EQ(SettingsCondition::any({}).controllingKeys(), Keys{});
    // Keys are told apart byte for byte, as the settings bag keys its values.
    EXPECT_EQ(
        SettingsCondition::any({is("caf\u00e9", {"x"}), is("cafe\u0301", {"x"})}).controllingKeys(),
        (Keys{"caf\u00e9", "cafe\u0301"}));
}

// A case for the values that could be stored to make a condition hold.
struct OpeningCase {
    const char* name;
    SettingsCondition condition;
    // Absent means that no such values can be given. That differs from an empty map, which says
    // that nothing has to be stored.
    std::optional<Values> opening;
    // Cases without opening values leave this at its default, because the test does not read it
    // for them.
    bool opens = true; // whether writing the opening values makes the condition hold
};

// Failures name the case rather than dump its bytes.
void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsConditionOpening : public ::testing::TestWithParam<OpeningCase> {};

// From each set the first clause is taken, and from that clause its first visible value. The
// result is absent as soon as one set is empty or its first clause lists no values, even if a
// later clause of that set could hold.
TEST_P(SettingsConditionOpening, FirstClauseOfEverySet) {
    const OpeningCase& c = GetParam();
    const std::optional<Values> opening = c.condition.openingValues();
    EXPECT_EQ(opening, c.opening);
    // With no map there is nothing to evaluate, so the absent cases end with the comparison above.
    if (opening) {
        Keys asked;
        // Feeding the result back checks the values by their effect and not just against the
        // table. A single map serves all the sets, so two sets that want different values for one
        // key cannot both be met.
        EXPECT_EQ(evaluate(c.condition, *opening, asked), c.opens);
    }
}

// In LaterSetReplacesAnEarlierValue the first set puts "x" under a and the second overwrites it
// with "z". The first set then fails on the map, which is why that case expects the condition not
// to open. DistributedSets takes a from (a or c) and b from (b or c), which amounts to the left
// operand of kDistributed, and c is never written.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsConditionOpening,
    ::testing::Values(
        OpeningCase{"NoSetsIsAnEmptyMap", SettingsCondition::all({}), Values{}},
        OpeningCase{"SingleClauseTakesTheFirstValue", is("mode", {"wide", "tall"}),
                    Values{{"mode", "wide"}}},
        OpeningCase{"OneEntryPerSet", SettingsCondition::all({is("a", {"x"}), is("b", {"y"})}),
                    Values{{"a", "x"}, {"b", "y"}}},
        OpeningCase{"OnlyTheFirstClauseOfASet",
                    SettingsCondition::any({is("a", {"x"}), is("b", {"y"})}), Values{{"a", "x"}}},
        OpeningCase{"DistributedSets", kDistributed, Values{{"a", "x"}, {"b", "y"}}},
        OpeningCase{"LaterSetReplacesAnEarlierValue",
                    SettingsCondition::all({is("a", {"x"}), is("a", {"z"})}), Values{{"a", "z"}},
                    false},
        OpeningCase{"FirstClauseWithoutValuesIsAbsent",
                    SettingsCondition::all({is("a", {"x"}),
                                            SettingsCondition::any({is("b", {}), is("c", {"z"})})}),
                    std::nullopt},
        // A later clause without values does not matter: only first clauses are read.
        OpeningCase{"LaterClauseWithoutValuesIsFine",
                    SettingsCondition::any({is("a", {"x"}), is("b", {})}), Values{{"a", "x"}}},
        OpeningCase{"EmptySetIsAbsent", SettingsCondition::any({}), std::nullopt},
        OpeningCase{"EmptySetAfterOthersIsAbsent",
                    SettingsCondition::all({is("a", {"x"}), SettingsCondition::any({})}),
                    std::nullopt}),
    [](const auto& info) { return info.param.name; });

} // namespace
