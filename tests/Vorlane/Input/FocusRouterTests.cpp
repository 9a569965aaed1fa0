// The background scroll position: seeded once from the front window, stepped over the focusable
// items without wrapping, answering the last focusable item again past the end, and started over
// when the items are rebuilt.
#include "Vorlane/Input/FocusRouter.h"

#include "tests/Vorlane/Input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::input {
namespace {

constexpr auto toEnd = GestureDirection::mainEnd;
constexpr auto toStart = GestureDirection::mainStart;

// The pattern stands for a bar: "AbC" gives the slots a, b and c, of which a and c can take the
// focus. Tokens are lower case either way, so expected answers are written in lower case too.
std::vector<FocusSlot> slots(const std::string& pattern) {
    // One slot per letter: upper case is focusable.
    std::vector<FocusSlot> list;
    for (const char letter : pattern) {
        // The cast matters because isupper is undefined for a negative char value.
        list.push_back(FocusSlot{ItemIdentity{std::string(1, char(std::tolower(letter)))},
                                 std::isupper(static_cast<unsigned char>(letter)) != 0});
    }
    return list;
}

// Writes no identity as "-", which no letter pattern yields as a token, so an answer of nothing
// can stand in a list of expected strings.
std::string named(const std::optional<ItemIdentity>& identity) {
    return identity ? identity->token : "-";
}

// Tests the cursor alone, on indexes and flags without identities. In the mixed list the slots 1
// and 3 are focusable, so a step toward the end from 1 must skip 2 and land on 3.
TEST(FocusCursor, StepsToTheNextFocusableSlotAndStaysWhenThereIsNone) {
    using D = GestureDirection;
    using Index = std::optional<std::size_t>;
    const std::vector<bool> some{false, true, false, true, false};
    const std::vector<bool> none{false, false, false};
    const struct {
        const char* name;
        Index start;
        D direction;
        std::vector<bool> focusable;
        Index expected;
    } cases[] = {
        {"toward the end from none lands on the first focusable", {}, D::mainEnd, some, 1},
        {"toward the end skips the unfocusable", 1, D::mainEnd, some, 3},
        {"past the last focusable it stays", 3, D::mainEnd, some, 3},
        {"toward the start from none stays none", {}, D::mainStart, some, {}},
        {"toward the start from the first focusable stays", 1, D::mainStart, some, 1},
        {"toward the start goes back to a focusable", 3, D::mainStart, some, 1},
        {"an index beyond the slots comes back to the last focusable", 9, D::mainStart, some, 3},
        {"no focusable slot toward the end keeps none", {}, D::mainEnd, none, {}},
        {"no focusable slot keeps the index", 2, D::mainEnd, none, 2},
        {"no focusable slot toward the start keeps the index", 2, D::mainStart, none, 2},
    };
    for (const auto& c : cases) {
        // A new cursor per case keeps the start index independent of the case before.
        input::FocusCursor cursor{c.start};
        // The step has to come first, as it moves the index that the next line reads. Both are
        // checked, so the returned index and the stored one cannot drift apart.
        EXPECT_EQ(cursor.step(c.direction, c.focusable), c.expected) << c.name;
        EXPECT_EQ(cursor.index, c.expected) << c.name;
    }
}

// Tests whole routes with identities. In "AbCd" with a current, the cursor is seeded at 0, the
// first step skips b and lands on c, and the next two answer c again because d cannot take the
// focus.
TEST(FocusRouter, RoutesStepByStepWithoutWrapping) {
    const struct {
        const char* name;
        std::string pattern;
        std::optional<std::string> current;
        std::vector<GestureDirection> steps;
        std::vector<std::string> answers;
    } cases[] = {
        {"skips what is not focusable", "AbC", "a", {toEnd, toStart}, {"c", "a"}},
        {"past the end answers the last focusable again",
         "AbCd",
         "a",
         {toEnd, toEnd, toEnd},
         {"c", "c", "c"}},
        {"past the start answers the first again", "aBcD", "d", {toStart, toStart}, {"b", "b"}},
        {"without a current item the first step reaches the first focusable",
         "aBC",
         std::nullopt,
         {toEnd, toEnd},
         {"b", "c"}},
        {"toward the start from nowhere stays nowhere",
         "ABC",
         std::nullopt,
         {toStart, toEnd},
         {"-", "a"}},
        {"a current item not listed seeds nothing", "AB", "z", {toEnd}, {"a"}},
        {"nothing focusable: nothing", "abc", std::nullopt, {toEnd, toStart}, {"-", "-"}},
        {"no items: nothing", "", "a", {toEnd}, {"-"}},
    };
    for (const auto& c : cases) {
        // The router keeps its cursor between calls, so a router shared by the cases would carry
        // one case's position into the next.
        FocusRouter router(std::make_shared<test_support::RecordingVerbs>());
        const auto list = slots(c.pattern);
        // The current item stays the same for all steps of a case, as if the front window did not
        // change while the user scrolls. Only the cursor can then account for different answers.
        const std::optional<ItemIdentity> current =
            c.current ? std::optional<ItemIdentity>(ItemIdentity{*c.current}) : std::nullopt;
        std::vector<std::string> answers;
        for (const auto direction : c.steps) {
            answers.push_back(named(router.route(direction, list, current)));
        }
        EXPECT_EQ(answers, c.answers) << c.name;
    }
}

TEST(FocusRouter, TheCursorIsSeededOnceAndStartsOverWhenTheItemsAreRebuilt) {
    FocusRouter router(std::make_shared<test_support::RecordingVerbs>());
    const auto list = slots("ABCD");
    // The current item a seeds index 0 and the step moves on to 1, which is b.
    EXPECT_EQ(named(router.route(toEnd, list, ItemIdentity{"a"})), "b");
    // The same current item is passed again on purpose: seeding anew from a would answer b a
    // second time, while going on from 1 answers c.
    EXPECT_EQ(named(router.route(toEnd, list, ItemIdentity{"a"})), "c")
        << "a set cursor is not seeded again";
    EXPECT_EQ(router.cursor().index, 2u);

    // Clearing the index lets the next route seed again. With d current the cursor starts at 3,
    // and one step toward the start gives 2, which is c.
    router.clearIndex();
    EXPECT_EQ(named(router.route(toStart, list, ItemIdentity{"d"})), "c");

    // The items shrank under the cursor: it stays where it was, past them, and reaches nothing.
    EXPECT_EQ(named(router.route(toEnd, slots("AB"), std::nullopt)), "-");
    // The cursor still stands at 2, past the two slots that are left, so a step toward the start
    // comes back to index 1, which is b.
    EXPECT_EQ(named(router.route(toStart, slots("AB"), std::nullopt)), "b");
}

} // namespace
} // namespace vorlane::input
