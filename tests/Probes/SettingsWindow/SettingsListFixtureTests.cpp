/*
 * Checks the in-memory lists, stub host and small state holders that settings list checks work on,
 * then the rule for when a list should scroll and the naming of window pictures. Several tests
 * start from `listFixtures()`, so their expected ids, counts and labels depend on the records it
 * returns. Where state is kept, the order of calls matters: the stub host logs requests, the live
 * install changes its rows in place, the group menu holds choices, and the picture names depend on
 * those already given.
 */
#include "Probes/SettingsWindow/SettingsListControlProbe.h"
#include "Probes/SettingsWindow/SettingsListFixture.h"
#include "Probes/SettingsWindow/SettingsListVerbChecks.h"
#include "Probes/SettingsWindow/SettingsWindowRenderProbe.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes::settings_list {
namespace {

// Reduces rows to their ids without sorting, so the comparisons below check order as well as
// membership.
std::vector<std::string> affinities(const std::vector<SectionOverviewRow>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        ids.push_back(row.affinity);
    }
    return ids;
}

// The answer follows the order asked for and drops the unknown "nowhere". The feed's own sections
// still read left, right afterwards, and an empty request yields an empty answer, not the full
// list.
TEST(SettingsListFixture, AReorderAnswersTheNamedRowsAndChangesNothing) {
    const auto fixtures = listFixtures();
    const auto feed = makeListFeed(fixtures.sections, fixtures.strategies, {}, {}, {});
    EXPECT_EQ(affinities(feed.arrangeSections({"right", "nowhere", "left"})),
              (std::vector<std::string>{"right", "left"}));
    EXPECT_EQ(affinities(feed.sections()), (std::vector<std::string>{"left", "right"}));
    EXPECT_TRUE(feed.reorderStrategies({}).empty());
    EXPECT_EQ(feed.reorderStrategies({"s.three"}).at(0).displayName, "Remove labels");
}

TEST(SettingsListFixture, GroupsProjectWithTheirPresentMembers) {
    const auto fixtures = listFixtures();
    const auto rows = projectGroups(fixtures.groups);
    ASSERT_EQ(rows.size(), 3u);
    // Each pair is the member count and then how many of them are present. The last group has two
    // members and none present, and still gets its row.
    const std::vector<std::pair<std::int64_t, std::int64_t>> counts{{2, 2}, {3, 1}, {2, 0}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].identityToken, fixtures.groups[i].token);
        EXPECT_EQ(std::pair(rows[i].memberCount, rows[i].presentCount), counts[i]) << i;
    }
    const auto tall = projectGroups(fixtures.tallGroups);
    ASSERT_EQ(tall.size(), static_cast<std::size_t>(tallRows));
    // Presence alternates through the tall list: index 0 has none present, index 1 has both, and
    // so on.
    for (std::size_t i = 0; i < tall.size(); ++i) {
        EXPECT_EQ(tall[i].presentCount, (i + 1) % 2 == 0 ? 2 : 0) << i;
    }
}

// The host is shared with the calls made from it, so the test can read the log they write. Each
// request answers with the host's rows and is logged as verb, colon, id.
TEST(SettingsListFixture, TheStubHostRecordsEachRequestInOrder) {
    auto host = std::make_shared<StubListHost>();
    host->rows = {listRow(makeInstall(1))};
    const auto calls = windowCallsOf(host);
    EXPECT_EQ(calls.consent("e.two"), host->rows);
    EXPECT_EQ(calls.remove("e.two"), host->rows);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"consent:e.two", "remove:e.two"}));
}

TEST(SettingsListFixture, EnablingOneRecordLeavesTheOthers) {
    LiveInstall live{listFixtures().installs};
    // This copy has to be taken before `setEnabled`, which changes `live.rows` in place; it is
    // what shows the other two records untouched.
    const auto before = live.rows;
    live.setEnabled(false, "e.one");
    ASSERT_EQ(live.rows.size(), 3u);
    EXPECT_FALSE(live.rows[0].isEnabled);
    // The status has to change along with the flag.
    EXPECT_TRUE(live.rows[0].status.is<ActivationStatus::Inactive>());
    EXPECT_EQ(live.rows[1], before[1]);
    EXPECT_EQ(live.rows[2], before[2]);
    EXPECT_EQ(chipOf(listRow(before[0])), "Active");
    EXPECT_EQ(chipOf(listRow(live.rows[0])), "Disabled");
}

// Choosing none erases the entry instead of storing an empty one: `choices` stays empty even when
// the group never had a choice.
TEST(SettingsListFixture, AChoiceOfNoneRemovesOnlyThatGroupsEntry) {
    GroupMenuSupport support;
    support.setChoice("g1", std::nullopt);
    EXPECT_TRUE(support.choices.empty());
    support.setChoice("g1", "solid");
    support.setChoice("g2", "liquidGlass");
    support.setChoice("g1", std::nullopt);
    EXPECT_EQ(support.choice("g1"), std::nullopt);
    EXPECT_EQ(support.choice("g2"), "liquidGlass");
}

// An absent row and a default-made row give the same chip text, so a missing row reads like a
// blank one; the second line makes sure that text isn't shared by a real row.
TEST(SettingsListFixture, ChipsOfAbsentRowsAreEqualAndDifferFromAPresentOne) {
    EXPECT_EQ(chipText(std::nullopt), chipText(SettingsListRow{}));
    EXPECT_NE(chipText(std::nullopt), chipText(listRow(makeInstall(1))));
}

struct CeilingCase {
    int rows;
    double scrollHeight;
    bool capped;
    bool expected;
};

// `expected` follows the row count alone, `capped` the heights. Nine rows need 216 points and are
// capped at 196; twelve in 292 fit their 288, so scrolling is expected but absent and `holds()` is
// false. Half a point of overflow, 192 in 191.5, isn't capped, but 1.1 points in 190.9 is, which
// fails the other way for eight rows.
TEST(SettingsListControlProbe, TheCeilingExpectsScrollingPastTheEighthRowOnly) {
    // Rows 24 points apart: eight rows need 192 points, twelve 288.
    const std::vector<CeilingCase> cases{
        {8, 196, false, false}, {9, 196, true, true},     {12, 196, true, true},
        {12, 292, false, true}, {8, 191.5, false, false}, {8, 190.9, true, false},
    };
    for (const auto& c : cases) {
        const auto ceiling = listCeiling(c.rows, 24, 0, c.scrollHeight);
        EXPECT_EQ(ceiling.unbounded, 24.0 * c.rows);
        EXPECT_EQ(ceiling.capped, c.capped) << c.rows << " " << c.scrollHeight;
        EXPECT_EQ(ceiling.expected, c.expected) << c.rows;
        EXPECT_EQ(ceiling.holds(), c.capped == c.expected) << c.rows;
    }
}

} // namespace
} // namespace vorlane::probes::settings_list

namespace vorlane::probes {
namespace {

TEST(SettingsWindowRenderProbe, NamesEachPictureOnceWhateverItsTitle) {
    // The map lives across all cases, so their order matters: "Bar", "bar" and "BAR" lower to one
    // name and become bar, bar-2 and bar-3. In "Badges / Corners" the two spaces and the slash
    // each turn into a dash, hence three in a row.
    std::map<std::string, int> seen;
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Badges / Corners", "badges---corners"},
        {"Size and spacing", "size-and-spacing"},
        {"Bar", "bar"},
        {"bar", "bar-2"},
        {"BAR", "bar-3"},
        {"Show/Hide", "show-hide"},
    };
    for (const auto& [title, name] : cases) {
        const auto given = distinctImageName(settingsWindowImageName(title), seen);
        EXPECT_EQ(given, name) << title;
        // A slash left in the name would act as a directory separator in a file path.
        EXPECT_EQ(given.find('/'), std::string::npos) << title;
    }
}

} // namespace
} // namespace vorlane::probes
