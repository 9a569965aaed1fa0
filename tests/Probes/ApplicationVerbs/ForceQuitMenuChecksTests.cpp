// The force quit probe's judgements of menu titles: where Force Quit stands against Quit and its
// divider, the group menu's exact shape, the launcher's block in any order, and the menu of an
// application that has ended.
#include "Probes/ApplicationVerbs/ApplicationVerbForceQuitProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes::ForceQuitMenuChecks {
namespace {

using Titles = std::vector<std::string>;

struct WindowMenuCase {
    const char* name;
    Titles titles;
    bool afterQuit;
    bool divided;
    std::string rowBefore;
};

TEST(ForceQuitMenuChecks, WindowMenuPlacesForceQuitAfterQuitBehindADivider) {
    const std::vector<WindowMenuCase> cases{
        {"shipped",
         {"Activate", "Hide", "Quit", "", "Force Quit", "Keep on the bar"},
         true,
         true,
         ""},
        {"packed against Quit", {"Activate", "Hide", "Quit", "Force Quit"}, true, false, "Quit"},
        {"no Force Quit", {"Activate", "Quit", ""}, false, false, "n/a"},
        {"Force Quit first", {"Force Quit", "", "Quit"}, false, false, "n/a"},
        {"Force Quit before Quit", {"Hide", "", "Force Quit", "Quit"}, false, true, ""},
        {"no Quit", {"Hide", "", "Force Quit"}, false, true, ""},
        {"the first of two Force Quit rows counts",
         {"Quit", "Force Quit", "", "Force Quit"},
         true,
         false,
         "Quit"},
        {"the first Quit decides", {"Force Quit", "Quit", "", "Quit"}, false, false, "n/a"},
        {"empty", {}, false, false, "n/a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(carriesForceQuitAfterQuit(c.titles), c.afterQuit) << c.name;
        EXPECT_EQ(forceQuitIsDivided(c.titles), c.divided) << c.name;
        EXPECT_EQ(rowBeforeForceQuit(c.titles), c.rowBefore) << c.name;
    }
}

TEST(ForceQuitMenuChecks, GroupMenuIsExactlyQuitADividerAndForceQuit) {
    const std::vector<std::pair<Titles, bool>> cases{
        {{"Quit", "", "Force Quit"}, true},
        {{"Quit", "Force Quit"}, false},
        {{"Quit", "", "Force Quit", "Hide"}, false},
        {{"Untitled", "", "Quit", "", "Force Quit"}, false},
        {{"Quit Fixture Editor", "", "Force Quit"}, false},
        {{"Quit"}, false},
        {{}, false},
    };
    for (const auto& [titles, expected] : cases) {
        EXPECT_EQ(isQuitDividerForceQuit(titles), expected) << testing::PrintToString(titles);
    }
}

TEST(ForceQuitMenuChecks, LauncherBlockCountsEveryTitleInAnyOrder) {
    const Titles block{"Hide", "Hide Others", "Show in Files", "Show All Windows",
                       "Quit", "Force Quit"};
    const std::vector<std::pair<Titles, bool>> cases{
        {{"Activate", "Hide", "Hide Others", "Show in Files", "Show All Windows", "Quit", "",
          "Force Quit"},
         true},
        {{"Force Quit", "Quit", "Show All Windows", "Show in Files", "Hide Others", "Hide"}, true},
        {{"Hide", "Hide Others", "Show in Files", "Show All Windows", "Quit"}, false},
        // A row of another title is not the block's.
        {{"Hide", "Hide Others", "Reveal in Files", "Show All Windows", "Quit", "Force Quit"},
         false},
        {{}, false},
    };
    for (const auto& [titles, expected] : cases) {
        EXPECT_EQ(carriesEvery(titles, block), expected) << testing::PrintToString(titles);
    }
}

TEST(ForceQuitMenuChecks, AnEndedApplicationsMenuCarriesNeitherQuitRow) {
    EXPECT_TRUE(carriesNoQuitRow({"Activate", "Minimize", "Close", "Keep on the bar"}));
    EXPECT_TRUE(carriesNoQuitRow({}));
    EXPECT_FALSE(carriesNoQuitRow({"Activate", "Quit"}));
    EXPECT_FALSE(carriesNoQuitRow({"Activate", "", "Force Quit"}));
    // Only exact titles count.
    EXPECT_TRUE(carriesNoQuitRow({"Quit Fixture Editor", "Force Quit…"}));
}

} // namespace
} // namespace vorlane::probes::ForceQuitMenuChecks
