// What the recent applications probe expects of the block and how it reads what the feature
// stored: the expected order skips every application the bar draws and every repeat, the
// storage check names the first leaked application in the recent list's order, and the excerpt
// keeps to the text's ends.
#include "Probes/ApplicationVerbs/RecentApplicationsBehaviorProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using List = std::vector<std::string>;

struct RecentsOrderCase {
    const char* name;
    List recents;
    List drawn;
    std::size_t count;
    List expected;
};

class ExpectedOrder : public testing::TestWithParam<RecentsOrderCase> {};

TEST_P(ExpectedOrder, SkipsWhatTheBarDrawsAndEveryRepeat) {
    const auto& c = GetParam();
    EXPECT_EQ(expectedRecentApplicationTokens(c.recents, c.drawn, c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RecentApplicationsBehavior, ExpectedOrder,
    testing::Values(RecentsOrderCase{"TheFirstThreeAfterTheDrawnOne",
                                     {"a", "b", "c", "d", "e"},
                                     {"a"},
                                     3,
                                     {"recentapp:b", "recentapp:c", "recentapp:d"}},
                    RecentsOrderCase{"TheDrawnOneAloneLeavesNothing", {"a"}, {"a"}, 3, {}},
                    RecentsOrderCase{"ARepeatOfTheDrawnOneFurtherDown",
                                     {"a", "b", "a", "c"},
                                     {"a"},
                                     3,
                                     {"recentapp:b", "recentapp:c"}},
                    RecentsOrderCase{"ARepeatOfAnOfferedOne",
                                     {"a", "b", "b", "c", "d"},
                                     {"a"},
                                     3,
                                     {"recentapp:b", "recentapp:c", "recentapp:d"}},
                    RecentsOrderCase{"EveryDrawnApplicationIsSkipped",
                                     {"a", "b", "c", "d", "e"},
                                     {"a", "c", "e"},
                                     3,
                                     {"recentapp:b", "recentapp:d"}},
                    RecentsOrderCase{"ACountOfOne", {"a", "b", "c"}, {"a"}, 1, {"recentapp:b"}}),
    [](const testing::TestParamInfo<RecentsOrderCase>& info) {
        return std::string(info.param.name);
    });

TEST(RecentApplicationsBehavior, TokensAreTheRecentItemsInTheirOrder) {
    EXPECT_EQ(recentApplicationTokens(
                  {"probe.drag.dedup", "recentapp:b", "launcher:c", "recentapp:a", "xrecentapp:d"}),
              (List{"recentapp:b", "recentapp:a"}));
}

TEST(RecentApplicationsBehavior, TheFirstLeakedApplicationComesInTheRecentListsOrder) {
    const std::string text = R"({"launchers":["b.desktop","a.desktop"]})";
    EXPECT_EQ(firstNamedApplication(text, {"z.desktop", "a.desktop", "b.desktop"}),
              std::optional<std::string>("a.desktop"));
    EXPECT_EQ(firstNamedApplication(text, {"z.desktop", ""}), std::nullopt);
    EXPECT_EQ(firstNamedApplication("", {"a.desktop"}), std::nullopt);
}

TEST(RecentApplicationsBehavior, TheExcerptKeepsFortyBeforeAndOneHundredSixtyAfter) {
    const std::string id = "app.vorlane.recentapplications";
    const std::string before(50, 'b');
    const std::string after(200, 'a');
    EXPECT_EQ(configurationExcerpt(before + id + after, id),
              std::string(40, 'b') + id + std::string(160, 'a'));
    // Near the start and the end, the excerpt stops at the text's ends.
    EXPECT_EQ(configurationExcerpt("xx" + id + "yy", id), "xx" + id + "yy");
    EXPECT_EQ(configurationExcerpt(before + after, id), std::nullopt);
}

} // namespace
} // namespace vorlane::probes
