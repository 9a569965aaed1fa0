// The application menu entries probe's judgements of item menu rows, and how it compares two
// readings that may each be absent: two absent readings measure nothing, never a match.
#include "Probes/ApplicationVerbs/ApplicationMenuEntriesProbe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorlane::probes::ApplicationMenuEntryChecks {
namespace {

using Rows = std::vector<std::string>;

TEST(ApplicationMenuEntryChecks, OwnEntriesFollowTheBaseline) {
    const std::vector<std::pair<Rows, bool>> cases{
        {{"Vorlane Baseline", "", "Play", "Next", "Previous"}, true},
        {{"Vorlane Baseline", "", "Pause", "Next", "Previous"}, true},
        {{"", "Vorlane Baseline", "Play", "Next", "Previous"}, false},
        {{"Vorlane Baseline", "", "Play", "Previous"}, false},
        {{"Vorlane Baseline", "", "Next", "Previous"}, false},
        {{"Vorlane Baseline"}, false},
        {{}, false},
    };
    for (const auto& [rows, expected] : cases) {
        EXPECT_EQ(ownEntriesAppear(rows), expected) << testing::PrintToString(rows);
    }
}

TEST(ApplicationMenuEntryChecks, RowsNeverCarryTheMenuBarsOwnMenus) {
    const std::vector<std::pair<Rows, bool>> cases{
        {{"Vorlane Baseline", "", "Play", "Next", "Previous"}, true},
        {{"Vorlane Baseline", "", "Playback"}, false},
        {{"Vorlane Baseline", "Help"}, false},
        {{"Vorlane Baseline", "Fixture Player"}, false},
        // Only whole titles count.
        {{"Vorlane Baseline", "Fixture Player Help"}, true},
    };
    for (const auto& [rows, expected] : cases) {
        EXPECT_EQ(readsFlat(rows, "Fixture Player"), expected) << testing::PrintToString(rows);
    }
}

TEST(ApplicationMenuEntryChecks, TheFirstMenuOfTheMenuBarStaysOut) {
    const Rows items{"About Fixture Player", "", "Quit Fixture Player"};
    const std::vector<std::pair<Rows, bool>> cases{
        {{"Vorlane Baseline", "", "Play"}, true},
        {{"Vorlane Baseline", "", "Fixture Player"}, false},
        {{"Vorlane Baseline", "", "Quit Fixture Player"}, false},
        // A divider in that menu is no title of it.
        {{"Vorlane Baseline", ""}, true},
    };
    for (const auto& [rows, expected] : cases) {
        EXPECT_EQ(systemMenuStaysOut(rows, "Fixture Player", items), expected)
            << testing::PrintToString(rows);
    }
}

TEST(ApplicationMenuEntryChecks, OnlyTheBaselineIsExactlyOneRow) {
    EXPECT_TRUE(onlyBaseline({"Vorlane Baseline"}));
    EXPECT_FALSE(onlyBaseline({"Vorlane Baseline", ""}));
    EXPECT_FALSE(onlyBaseline({"Vorlane Baseline", "", "Play"}));
    EXPECT_FALSE(onlyBaseline({}));
}

TEST(ApplicationMenuEntryChecks, TwoAbsentReadingsMeasureNothing) {
    using Titles = std::optional<Rows>;
    const std::vector<std::tuple<Titles, Titles, Comparison>> lists{
        {std::nullopt, std::nullopt, Comparison::nothingRead},
        {Rows{"Play"}, std::nullopt, Comparison::different},
        {std::nullopt, Rows{"Play"}, Comparison::different},
        {Rows{}, Rows{}, Comparison::same},
        {Rows{"Play", "Next"}, Rows{"Play", "Next"}, Comparison::same},
        {Rows{"Play", "Next"}, Rows{"Next", "Play"}, Comparison::different},
    };
    for (const auto& [first, second, expected] : lists) {
        EXPECT_EQ(compare(first, second), expected)
            << testing::PrintToString(first) << " " << testing::PrintToString(second);
    }
    const std::vector<std::tuple<std::optional<int>, std::optional<int>, Comparison>> volumes{
        {std::nullopt, std::nullopt, Comparison::nothingRead},
        {50, std::nullopt, Comparison::different},
        {std::nullopt, 50, Comparison::different},
        {50, 50, Comparison::same},
        {50, 60, Comparison::different},
    };
    for (const auto& [first, second, expected] : volumes) {
        EXPECT_EQ(compare(first, second), expected)
            << testing::PrintToString(first) << " " << testing::PrintToString(second);
    }
}

} // namespace
} // namespace vorlane::probes::ApplicationMenuEntryChecks
