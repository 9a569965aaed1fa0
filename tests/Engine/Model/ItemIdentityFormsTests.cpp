// The identity forms and the application trait: each builder's token read back by its parser,
// the empty remainder, a wrong prefix, and identifiers holding ":" where a reading allows or
// refuses them.
#include "Engine/Model/ItemIdentityForms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
namespace {

using Text = std::optional<std::string>;

// A text and what one reading of it gives.
template <class T> struct Case {
    const char* text;
    // An absent value means the reading refuses the text, which is a different result from a
    // present empty string.
    std::optional<T> expected;
};

// T has to be named at each call, since it cannot be deduced from the braced rows; Read is deduced
// from the lambda.
template <class T, class Read> void expectEach(const std::vector<Case<T>>& cases, Read read) {
    for (const auto& c : cases) {
        // EXPECT_EQ does not end the loop, so one run reports each failing row, and the streamed
        // text tells which row it was.
        EXPECT_EQ(read(std::string_view(c.text)), c.expected) << c.text;
    }
}

// The prefix must stand at the very start, in lower case: "group:app:org.example.Mail" contains
// "app:" further in and is still refused.
TEST(AppTrait, TheRemainderAfterThePrefix) {
    expectEach<std::string>(
        {
            {"app:org.example.Mail", "org.example.Mail"},
            {"app:", ""},       // the empty remainder is an (empty) application
            {"app:a:b", "a:b"}, // the remainder is taken whole
            {"App:org.example.Mail", std::nullopt},
            {"ap:org.example.Mail", std::nullopt},
            {"group:app:org.example.Mail", std::nullopt},
            {"", std::nullopt},
        },
        [](std::string_view trait) { return AppTrait::bundleID(trait); });
    EXPECT_EQ(AppTrait::make("org.example.Mail"), "app:org.example.Mail");
    // The temporary string made here lives until the comparison is done, so the view onto it stays
    // valid during the read.
    EXPECT_EQ(AppTrait::bundleID(std::string_view(AppTrait::make("a:b"))), Text("a:b"));
}

// The order is that of the set, not of the initializer: "app:org.example.Mail" sorts before
// "app:org.example.Zed" although it is listed last, so Mail is the answer. Traits without the
// "app:" prefix are passed over.
TEST(AppTrait, TheFirstTraitOfASetInItsOrder) {
    const TextSet traits{"signify:minimized", "app:org.example.Zed", "app:org.example.Mail"};
    EXPECT_EQ(AppTrait::bundleID(traits), Text("org.example.Mail"));
    // find returns the whole trait with its prefix, where bundleID returns what follows the
    // prefix.
    EXPECT_EQ(AppTrait::find(traits), Text("app:org.example.Mail"));
    const TextSet without{"signify:minimized", "windowcount:2", "space:1"};
    EXPECT_EQ(AppTrait::bundleID(without), std::nullopt);
    EXPECT_EQ(AppTrait::find(without), std::nullopt);
}

// The strict reading wants the prefix, a non-empty owner without ":", and a number made of digits
// alone that fits 32 unsigned bits. 4294967295 is the largest accepted; 4294967296 is refused
// rather than wrapped to 0.
TEST(WindowIdentity, TheServicesReadingTakesExactlyThreeParts) {
    expectEach<WindowIdentityParts>(
        {
            {"window:org.example.Editor:42", WindowIdentityParts{"org.example.Editor", 42}},
            {"window:A:0", WindowIdentityParts{"A", 0}},
            {"window:A:4294967295", WindowIdentityParts{"A", 4294967295u}},
            {"window:A:4294967296", std::nullopt},  // past 32 bits
            {"window:org:example:7", std::nullopt}, // a bundle identifier holding ":" is refused
            {"window::7", std::nullopt},
            {"window:A:", std::nullopt},
            {"window:A", std::nullopt},
            {"window:", std::nullopt},
            {"window:A:-1", std::nullopt},
            {"window:A:+1", std::nullopt},
            {"window:A:1x", std::nullopt},
            {"Window:A:1", std::nullopt},
            {"bundle:A:1", std::nullopt},
        },
        [](std::string_view token) { return WindowIdentity::parse(token); });
}

TEST(WindowIdentity, TheBuilderIsReadBackByBothReadings) {
    EXPECT_EQ(WindowIdentity::token("org.example.Editor", 42), "window:org.example.Editor:42");
    EXPECT_EQ(WindowIdentity::identity("org.example.Editor", 42),
              ItemIdentity{"window:org.example.Editor:42"});
    // The largest 32-bit number must be written unsigned and in full, or parse could not return
    // the same value.
    const std::string token = WindowIdentity::token("org.example.Editor", 4294967295u);
    EXPECT_EQ(WindowIdentity::parse(token),
              (WindowIdentityParts{"org.example.Editor", 4294967295u}));
    EXPECT_EQ(WindowIdentity::bundleID(token), Text("org.example.Editor"));
    // An owner holding ":" survives the grouping reading, not the services' one.
    const std::string colons = WindowIdentity::token("org:example", 7);
    EXPECT_EQ(colons, "window:org:example:7");
    EXPECT_EQ(WindowIdentity::bundleID(colons), Text("org:example"));
    // Split at its colons this token has four parts, window, org, example and 7, so the exact
    // count of three is not met.
    EXPECT_EQ(WindowIdentity::parse(colons), std::nullopt);
}

// The cut is made at the last ":" after the prefix, and what follows that colon is not checked:
// "window:A:" still gives "A", which parse refuses. In "window:org:example:Editor:7" the last
// colon stands before the 7, so the inner ones stay in the identifier.
TEST(WindowIdentity, TheBundleIdentifierRunsToTheLastColon) {
    expectEach<std::string>(
        {
            {"window:org.example.Editor:42", "org.example.Editor"},
            {"window:org:example:Editor:7", "org:example:Editor"},
            {"window:org.example.Editor", std::nullopt}, // no ":" after the prefix
            {"window::7", std::nullopt},                 // empty bundle identifier
            {"window:", std::nullopt},
            {"window:A:", "A"},
            {"group:app:org.example.Editor", std::nullopt},
            {"Window:A:1", std::nullopt},
        },
        [](std::string_view token) { return WindowIdentity::bundleID(token); });
}

TEST(GroupIdentity, UserGroupTokensParseAndBuild) {
    // A bare prefix is still a user group token, with a present but empty identifier; absence is
    // kept for tokens of another form.
    EXPECT_EQ(GroupIdentity::userGroupID("group:usergroup:"), std::optional<std::string>(""));
    EXPECT_EQ(GroupIdentity::userGroupID("group:usergroup:ABC"), std::optional<std::string>("ABC"));
    EXPECT_EQ(GroupIdentity::userGroupID("group:space:2"), std::nullopt);
    EXPECT_EQ(GroupIdentity::userGroupToken("ABC"), "group:usergroup:ABC");
    EXPECT_TRUE(GroupIdentity::namesUserGroup("group:usergroup:ABC"));
    EXPECT_FALSE(GroupIdentity::namesUserGroup("group:app:ABC"));
}

TEST(GroupIdentity, SpaceGroupTokens) {
    EXPECT_EQ(GroupIdentity::spaceGroupToken("7"), "group:space:7");
    // The test looks at the prefix and accepts it with nothing after it.
    EXPECT_TRUE(GroupIdentity::namesSpaceGroup("group:space:"));
    EXPECT_FALSE(GroupIdentity::namesSpaceGroup("group:app:org.example.Editor"));
}

TEST(GroupIdentity, FrameIdentifiers) {
    // The colon after "group" turns into a dot, while the next one, before the bundle identifier,
    // stays as it is.
    EXPECT_EQ(GroupIdentity::frameID("group:app:org.example.Editor"),
              "item.group.app:org.example.Editor");
    // A token outside the group form goes behind "item." unchanged, whether it holds a colon or
    // not.
    EXPECT_EQ(GroupIdentity::frameID("type:trash"), "item.type:trash");
    EXPECT_EQ(GroupIdentity::frameID("space-7"), "item.space-7");
}

// The token is split at ":", empty parts are dropped, and at least three must remain, of which the
// last is the number. "window:A::7" leaves window, A and 7 and gives 7; "window::7" leaves two
// parts and gives nothing.
TEST(WindowIdentity, ACaptureTakesTheLastPartOfAnyWindowToken) {
    expectEach<std::uint32_t>(
        {
            {"window:org.example.Editor:42", 42},
            {"window:org:example:7", 7}, // ":" inside the owner does not matter here
            {"window:A::7", 7},          // empty parts are dropped
            {"window::7", std::nullopt}, // two parts are too few
            {"window:A:x", std::nullopt},
            {"window:A:4294967296", std::nullopt},
            {"Window:A:7", std::nullopt},
            {"bundle:A:7", std::nullopt},
        },
        [](std::string_view token) { return WindowIdentity::captureNumber(token); });
}

// Unlike AppTrait::bundleID, this reading turns an empty remainder into absence, so a present
// result is never empty in these rows.
TEST(BundleIdentity, ThePinnedApplication) {
    expectEach<std::string>(
        {
            {"bundle:org.example.Mail", "org.example.Mail"},
            {"bundle:a:b", "a:b"},     // the rest is taken whole
            {"bundle:", std::nullopt}, // the empty remainder names nothing
            {"Bundle:org.example.Mail", std::nullopt},
            {"window:org.example.Mail:1", std::nullopt},
        },
        [](std::string_view token) { return BundleIdentity::bundleID(token); });
    EXPECT_EQ(BundleIdentity::make("org.example.Mail"), ItemIdentity{"bundle:org.example.Mail"});
}

TEST(GroupIdentity, ApplicationGroupTokensParseAndBuild) {
    EXPECT_EQ(GroupIdentity::appGroupToken("org.example.Mail"), "group:app:org.example.Mail");
    EXPECT_EQ(GroupIdentity::appGroupBundleID("group:app:org.example.Mail"),
              Text("org.example.Mail"));
    // An empty application is returned as present here, whereas namedApplication gives nothing for
    // the same token.
    EXPECT_EQ(GroupIdentity::appGroupBundleID("group:app:"), Text(""));
    EXPECT_EQ(GroupIdentity::appGroupBundleID("group:app:a:b"), Text("a:b"));
    EXPECT_EQ(GroupIdentity::appGroupBundleID("group:space:2"), std::nullopt);
    EXPECT_EQ(GroupIdentity::appGroupBundleID("app:org.example.Mail"), std::nullopt);
}

// The token must have exactly the fields of one of the three forms, and the application field must
// not be empty. "group:app:a:b" has four fields where the group form has three, so it names
// nothing here, although GroupIdentity::appGroupBundleID reads "a:b" from it.
TEST(NamedApplication, FieldByFieldOfTheThreeApplicationForms) {
    expectEach<std::string>(
        {
            {"bundle:org.example.Mail", "org.example.Mail"},
            {"window:org.example.Mail:7", "org.example.Mail"},
            {"window:org.example.Mail:x", "org.example.Mail"}, // the number is not read
            {"group:app:org.example.Mail", "org.example.Mail"},
            {"bundle:", std::nullopt},
            {"window::7", std::nullopt},
            {"group:app:", std::nullopt},
            {"bundle:a:b", std::nullopt}, // ":" inside the identifier changes the shape
            {"window:a:b:7", std::nullopt},
            {"group:app:a:b", std::nullopt},
            {"window:org.example.Mail", std::nullopt},
            {"group:space:2", std::nullopt},
            {"app:org.example.Mail", std::nullopt},
            {"type:trash", std::nullopt},
            {"", std::nullopt},
        },
        [](std::string_view token) { return namedApplication(ItemIdentity{std::string(token)}); });
}

} // namespace
} // namespace vorlane
