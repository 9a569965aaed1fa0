// The item menu's row visibility judgements: a row switched off must leave exactly its own
// occurrences and keep the order of the rest, a divided row must take exactly one divider and
// give it back, rows governed elsewhere are never reported, and the lists print in their one
// form.
#include "Probes/Menus/ItemMenuRowChecks.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using Titles = std::vector<std::string>;

struct RemovalCase {
    const char* name;
    Titles before;
    Titles off;
    bool removes;
};

TEST(ItemMenuRowChecks, ARowSwitchedOffLeavesExactlyItsOwnOccurrences) {
    const std::vector<RemovalCase> cases = {
        {"removed, the rest in order",
         {"Activate", "Minimize", "Close"},
         {"Activate", "Close"},
         true},
        {"still shown",
         {"Activate", "Minimize", "Close"},
         {"Activate", "Minimize", "Close"},
         false},
        {"never shown", {"Activate", "Close"}, {"Activate", "Close"}, false},
        {"a neighbour went too", {"Activate", "Minimize", "Close"}, {"Activate"}, false},
        {"the rest reordered", {"Activate", "Minimize", "Close"}, {"Close", "Activate"}, false},
        {"both occurrences go", {"Minimize", "Close", "Minimize"}, {"Close"}, true},
        {"one occurrence stays", {"Minimize", "Close", "Minimize"}, {"Close", "Minimize"}, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(removesExactlyTheRow(each.before, each.off, "Minimize"), each.removes)
            << each.name;
    }
}

TEST(ItemMenuRowChecks, TheDividedRowTakesExactlyOneDividerAndGivesItBack) {
    struct Case {
        const char* name;
        std::size_t on, off, restored;
        bool follows;
    };
    const std::vector<Case> cases = {
        {"one taken, one back", 2, 1, 2, true}, {"no divider at all", 0, 0, 0, false},
        {"none taken", 2, 2, 2, false},         {"two taken", 3, 1, 3, false},
        {"not given back", 2, 1, 1, false},     {"one too many back", 2, 1, 3, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(dividerFollowsTheRow(each.on, each.off, each.restored), each.follows)
            << each.name;
    }
}

TEST(ItemMenuRowChecks, RowsGovernedElsewhereOrDerivedAreNeverUngoverned) {
    const Titles titles = {"Activate", "Hide Others", "Pin", "Minimize", "Pin"};
    const std::set<std::string> derived = {"Activate", "Minimize"};
    const std::set<std::string> exempt = {"Hide Others"};
    EXPECT_EQ(ungovernedRows(titles, derived, exempt), (Titles{"Pin", "Pin"}));
    EXPECT_TRUE(ungovernedRows({"Activate", "Hide Others"}, derived, exempt).empty());
}

TEST(ItemMenuRowChecks, ListsPrintQuotedAndSetsSorted) {
    EXPECT_EQ(quotedTitleList(Titles{}), "[]");
    EXPECT_EQ(quotedTitleList(Titles{"Quit", "Activate"}), "[\"Quit\", \"Activate\"]");
    EXPECT_EQ(quotedTitleList(std::set<std::string>{"Open", "Close", "Activate"}),
              "[\"Activate\", \"Close\", \"Open\"]");
}

} // namespace
} // namespace vorlane::probes
