// The application verb probes' judgements: hidden read from the windows, the menu a verb
// switched off must leave, the block's place and the Quit rows' shapes.
#include "Probes/ApplicationVerbs/ApplicationVerbChecks.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Titles = std::vector<std::string>;

TEST(ApplicationVerbChecks, AnApplicationIsHiddenOnlyWhenEveryWindowThatAnswersIsMinimized) {
    struct Case {
        bool running;
        std::vector<std::optional<bool>> minimized;
        ApplicationSight sight;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {false, {true, true}, ApplicationSight::gone, "running=false"},
        {false, {}, ApplicationSight::gone, "running=false"},
        {true, {}, ApplicationSight::unreadable, "hidden=unknown"},
        {true, {std::nullopt}, ApplicationSight::unreadable, "hidden=unknown"},
        {true, {true, true}, ApplicationSight::hidden, "hidden=true"},
        {true, {true, std::nullopt}, ApplicationSight::hidden, "hidden=true"},
        {true, {true, false}, ApplicationSight::shown, "hidden=false"},
        {true, {false}, ApplicationSight::shown, "hidden=false"},
    };
    for (const auto& c : cases) {
        const auto sight = sightOf(c.running, c.minimized);
        EXPECT_EQ(sight, c.sight) << c.detail;
        EXPECT_EQ(sightDetail(sight), c.detail);
    }
}

// The menu as the builder lays it out: Force Quit set apart by its own divider, a divider above
// the host's last row.
const Titles baseline = {"Activate",       "Minimize",         "Close", "Hide", "Hide Others",
                         "Show in Files",  "Show All Windows", "Quit",  "",     "Force Quit",
                         "Keep on the bar"};

TEST(ApplicationVerbChecks, ARowSwitchedOffTakesItsOwnDividerAndLeavesNoGap) {
    struct Case {
        Titles baseline;
        std::set<std::string> removed;
        Titles expected;
    };
    const std::vector<Case> cases = {
        {baseline,
         {"Hide"},
         {"Activate", "Minimize", "Close", "Hide Others", "Show in Files", "Show All Windows",
          "Quit", "", "Force Quit", "Keep on the bar"}},
        // The divider above Force Quit is its own; the one below Quit stays with Force Quit.
        {baseline,
         {"Force Quit"},
         {"Activate", "Minimize", "Close", "Hide", "Hide Others", "Show in Files",
          "Show All Windows", "Quit", "Keep on the bar"}},
        {baseline,
         {"Quit"},
         {"Activate", "Minimize", "Close", "Hide", "Hide Others", "Show in Files",
          "Show All Windows", "", "Force Quit", "Keep on the bar"}},
        {baseline,
         {"Hide", "Show", "Hide Others", "Show in Files", "Show All Windows", "Quit", "Force Quit"},
         {"Activate", "Minimize", "Close", "Keep on the bar"}},
        // Nothing leading, trailing or doubled is left behind.
        {{"A", "", "B", "", "C"}, {"A"}, {"B", "", "C"}},
        {{"A", "", "B", "", "", "C", ""}, {"C"}, {"A", "", "B"}},
        {{"", "A", "", "", "B"}, {}, {"A", "", "B"}},
        {{"A", "B"}, {"Z"}, {"A", "B"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expectedWithout(c.baseline, c.removed), c.expected);
    }
}

TEST(ApplicationVerbChecks, TheBlockMustStandBelowEveryPresentPrimaryRow) {
    const Titles primary = {"Activate", "Minimize", "Close"};
    const Titles block = {"Hide", "Show", "Hide Others"};
    struct Case {
        Titles titles;
        bool below;
    };
    const std::vector<Case> cases = {
        {baseline, true},
        {{"Activate", "Hide", "Close", "Hide Others"}, false},
        {{"Show", "Activate"}, false},
        {{"Close", "Show"}, true},
        // Either group missing fails, however the rest is ordered.
        {{"Hide", "Hide Others"}, false},
        {{"Activate", "Close", "Quit"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(blockSitsBelow(c.titles, primary, block), c.below);
    }
}

TEST(ApplicationVerbChecks, QuitEndsTheBlockOnlyAfterEveryBlockRow) {
    const Titles block = {"Hide", "Hide Others", "Show in Files", "Show All Windows"};
    struct Case {
        Titles titles;
        bool ends;
    };
    const std::vector<Case> cases = {
        {baseline, true},
        {{"Hide", "Hide Others", "Show in Files", "Quit", "Show All Windows"}, false},
        {{"Hide", "Hide Others", "Show in Files", "Show All Windows"}, false},
        {{"Hide", "Hide Others", "Show in Files", "Show All Windows", "Quit Fixture Editor"},
         false},
        {{"Hide Others", "Show in Files", "Show All Windows", "Quit"}, false},
        // A later repeat after Quit does not spoil a first row above it.
        {{"Hide", "Hide Others", "Show in Files", "Show All Windows", "Quit", "Hide"}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quitEndsTheBlock(c.titles, block), c.ends);
    }
    EXPECT_TRUE(carriesAll(baseline, block));
    EXPECT_FALSE(carriesAll({"Hide", "Quit"}, block));
}

TEST(ApplicationVerbChecks, TheGroupMenuOffersABareQuitAloneOrBesideADividedForceQuit) {
    struct Case {
        Titles titles;
        bool bare;
    };
    const std::vector<Case> cases = {
        {{"Quit"}, true},
        {{"Quit", "", "Force Quit"}, true},
        {{"Quit Fixture Editor"}, false},
        {{"Quit Fixture Editor", "", "Force Quit"}, false},
        {{"Quit", "Force Quit"}, false},
        {{"Force Quit"}, false},
        {{}, false},
        {{"Quit", "", "Force Quit", "Quit Fixture Editor"}, false},
        {{"quit"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groupMenuCarriesBareQuit(c.titles), c.bare) << testing::PrintToString(c.titles);
    }
}

} // namespace
} // namespace vorlane::probes
