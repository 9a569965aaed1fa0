// The browser profile probe's judgements: a single catalogued profile measures nothing instead
// of failing, a pair must draw where one does not, the stored text is searched only for names a
// title can carry that are longer than three characters, an unreadable file is told apart from a
// clean one, and the mirrored windows take the marked identities in order.
#include "Probes/Rendering/BrowserProfileBadgeProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::BrowserProfileBadgeChecks {
namespace {

using Outcome = Judgement::Outcome;

BrowserProfile named(std::string name) {
    return BrowserProfile{std::move(name), std::nullopt, std::nullopt, std::nullopt};
}

struct CatalogCase {
    const char* name;
    std::vector<BrowserProfile> catalog;
    Outcome reads;
    Outcome draws;
};

TEST(BrowserProfileBadgeChecks, OneProfileMeasuresNothingWhileNoneFailsTheRead) {
    const std::vector<CatalogCase> cases = {
        {"empty", {}, Outcome::failed, Outcome::unmeasured},
        {"one profile", {named("Work Account")}, Outcome::unmeasured, Outcome::unmeasured},
        {"two profiles", {named("Work Account"), named("Family")}, Outcome::held, Outcome::held},
        {"three profiles",
         {named("Work Account"), named("Family"), named("Research Lab")},
         Outcome::held,
         Outcome::held},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(catalogReads(c.catalog).outcome, c.reads) << c.name;
        EXPECT_EQ(oneProfileDrawsNothing(c.catalog).outcome, c.draws) << c.name;
    }
}

TEST(BrowserProfileBadgeChecks, ThePairAnswerCarriesTheFirstProfilesInitials) {
    const auto judgement = oneProfileDrawsNothing({named("Work Account"), named("Family")});
    EXPECT_EQ(judgement.text, "single=nil pair=WA");
    EXPECT_NE(catalogReads({named("Work Account")}).text.find("profiles=[\"Work Account\"]"),
              std::string::npos);
}

TEST(BrowserProfileBadgeChecks, OnlyNamesLongerThanThreeCharactersAreLookedFor) {
    const std::vector<BrowserProfile> catalog = {named("Bob"), named("Family")};
    const auto clean = findProfileNames("{\"Bob\": 1}", catalog);
    EXPECT_EQ(clean.checked, 1u);
    EXPECT_FALSE(clean.leaked);
    const auto leaked = findProfileNames("{\"title\": \"Family\"}", catalog);
    EXPECT_EQ(leaked.leaked, std::optional<std::string>("Family"));
}

TEST(BrowserProfileBadgeChecks, TheAccountsNamesAreLookedForToo) {
    BrowserProfile profile = named("Work");
    profile.accountName = "Ada Lovelace";
    const auto finding = findProfileNames("signed in as Ada Lovelace", {profile});
    EXPECT_EQ(finding.leaked, std::optional<std::string>("Ada Lovelace"));
}

TEST(BrowserProfileBadgeChecks, MalformedBytesAreNotText) {
    EXPECT_TRUE(isUtf8("plain {\"a\": 1}"));
    EXPECT_TRUE(isUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_FALSE(isUtf8("\xC3"));
    EXPECT_FALSE(isUtf8("\xC0\xAF"));         // overlong
    EXPECT_FALSE(isUtf8("\xED\xA0\x80"));     // a surrogate
    EXPECT_FALSE(isUtf8("\xF4\x90\x80\x80")); // past the last plane
    EXPECT_FALSE(isUtf8("\xFF"));
}

TEST(BrowserProfileBadgeChecks, TheExcerptStopsAtTheTextsEnds) {
    const std::string before(50, 'a');
    const std::string after(250, 'b');
    const auto excerpt = excerptAround(before + "ID" + after, "ID");
    ASSERT_TRUE(excerpt);
    EXPECT_EQ(*excerpt, std::string(40, 'a') + "ID" + std::string(200, 'b'));
    EXPECT_EQ(excerptAround("xIDy", "ID"), std::optional<std::string>("xIDy"));
    EXPECT_EQ(excerptAround("nothing", "ID"), std::nullopt);
}

TEST(BrowserProfileBadgeChecks, MirroredWindowsTakeTheMarkedIdentitiesInOrder) {
    const std::map<std::string, BrowserProfileMark> marks = {
        {"window:b:2", {"F", {}}},
        {"window:b:1", {"WA", {}}},
    };
    const auto windows = fixtureWindows(marks, "b");
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].identity.token, "window:b:1");
    EXPECT_EQ(windows[0].title, "browser window 0");
    EXPECT_EQ(windows[1].identity.token, "window:b:2");
    EXPECT_EQ(windows[1].title, "browser window 1");
    EXPECT_EQ(windows[1].ownerBundleID, "b");
    EXPECT_EQ(markInitials(marks), (ProfileBadges{{"window:b:1", "WA"}, {"window:b:2", "F"}}));
}

TEST(BrowserProfileBadgeChecks, MappingsAndCountsReadAsWritten) {
    EXPECT_EQ(badgeMapping({}), "[:]");
    EXPECT_EQ(badgeMapping({{"a", "X"}, {"b", "Y"}}), "[\"a\": \"X\", \"b\": \"Y\"]");
    EXPECT_EQ(distinctTexts({{"a", "X"}, {"b", "X"}}), 1u);
    EXPECT_EQ(distinctTexts({{"a", "X"}, {"b", "Y"}}), 2u);
    EXPECT_EQ(nameList({}), "[]");
}

} // namespace
} // namespace vorlane::probes::BrowserProfileBadgeChecks
