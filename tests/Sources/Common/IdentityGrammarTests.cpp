// The window and group token parsers and the state and window-count traits.
#include "Sources/Common/IdentityGrammar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane {
namespace {

TEST(WindowIdentity, TheBundleIdentifierRunsToTheLastColon) {
    struct Case {
        const char* token;
        std::optional<std::string> bundleID;
    };
    const std::vector<Case> cases = {
        {"window:org.example.Editor:42", "org.example.Editor"},
        {"window:org:example:Editor:7", "org:example:Editor"},
        {"window:org.example.Editor", std::nullopt}, // no ":" after the prefix
        {"window::7", std::nullopt},                 // empty bundle identifier
        {"window:", std::nullopt},
        {"window:A:", "A"},
        {"group:app:org.example.Editor", std::nullopt},
        {"Window:A:1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowIdentity::bundleID(c.token), c.bundleID) << c.token;
    }
}

TEST(GroupIdentity, UserGroupTokensParseAndBuild) {
    EXPECT_EQ(GroupIdentity::userGroupID("group:usergroup:"), std::optional<std::string>(""));
    EXPECT_EQ(GroupIdentity::userGroupID("group:usergroup:ABC"), std::optional<std::string>("ABC"));
    EXPECT_EQ(GroupIdentity::userGroupID("group:space:2"), std::nullopt);
    EXPECT_EQ(GroupIdentity::userGroupToken("ABC"), "group:usergroup:ABC");
    EXPECT_TRUE(GroupIdentity::namesUserGroup("group:usergroup:ABC"));
    EXPECT_FALSE(GroupIdentity::namesUserGroup("group:app:ABC"));
}

TEST(GroupIdentity, SpaceGroupTokens) {
    EXPECT_EQ(GroupIdentity::spaceGroupToken("7"), "group:space:7");
    EXPECT_TRUE(GroupIdentity::namesSpaceGroup("group:space:"));
    EXPECT_FALSE(GroupIdentity::namesSpaceGroup("group:app:org.example.Editor"));
}

TEST(GroupIdentity, FrameIdentifiers) {
    EXPECT_EQ(GroupIdentity::frameID("group:app:org.example.Editor"),
              "item.group.app:org.example.Editor");
    EXPECT_EQ(GroupIdentity::frameID("type:trash"), "item.type:trash");
    EXPECT_EQ(GroupIdentity::frameID("space-7"), "item.space-7");
}

TEST(WindowCountTraits, CountsReadBackAndRefuseNonNumbers) {
    EXPECT_EQ(WindowCountTraits::trait(3), "windowcount:3");
    EXPECT_EQ(WindowCountTraits::trait(-2), "windowcount:-2");
    struct Case {
        TextSet traits;
        std::optional<std::int64_t> count;
    };
    const std::vector<Case> cases = {
        {{"app:A", WindowCountTraits::trait(3)}, 3},
        {{"windowcount:+4"}, 4},
        {{"windowcount:-2"}, -2},
        {{"windowcount:"}, std::nullopt},
        {{"windowcount:abc"}, std::nullopt},
        {{"windowcount:3x"}, std::nullopt},
        {{"windowcount:+-3"}, std::nullopt},
        {{"windowcount:99999999999999999999"}, std::nullopt},
        {{"app:A"}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowCountTraits::count(c.traits), c.count) << *c.traits.begin();
    }
}

TEST(SignifyTraits, StateKeysAreTheNamesAfterThePrefix) {
    EXPECT_EQ(SignifyTraits::stateKeys({"signify:minimized", "app:A"}),
              (std::vector<std::string>{"minimized"}));
    auto keys = SignifyTraits::stateKeys({"signify:minimized", "signify:fullscreen", "x"});
    std::ranges::sort(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"fullscreen", "minimized"}));
}

TEST(FileItemVerbs, TheThreeVerbs) {
    EXPECT_EQ(FileItemVerbs::all(), (TextSet{"app.vorlane.file.reveal", "app.vorlane.file.openWith",
                                             "app.vorlane.file.trash"}));
    EXPECT_EQ(trashItemIdentity().token, "type:trash");
}

} // namespace
} // namespace vorlane
