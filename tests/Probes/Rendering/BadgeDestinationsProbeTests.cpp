#include "Probes/Rendering/BadgeDestinationsProbe.h"

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Hosting/Settings/BadgeSettingsPage.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::probes {
namespace {

SettingsBinding bound(std::string key) {
    return SettingsBinding{std::move(key), std::nullopt};
}

SettingsRow toggle(std::string key) {
    SettingsToggle control;
    control.label = key;
    control.binding = bound(std::move(key));
    return SettingsRow::toggle(std::move(control));
}

SettingsPicker picker(std::string key) {
    SettingsPicker control;
    control.label = key;
    control.binding = bound(std::move(key));
    return control;
}

BadgeKindDescriptor kind(std::string name, BadgeVisibilityDeclaration visibility = {}) {
    BadgeKindDescriptor descriptor;
    descriptor.kind = name;
    descriptor.extensionID = "app.test." + name;
    descriptor.label = name;
    descriptor.visibility = std::move(visibility);
    return descriptor;
}

DeclaredSettingsPane pane(std::string extensionID, std::string title,
                          std::vector<std::string> keys) {
    SettingsSection section{title, {}};
    for (auto& key : keys) {
        section.rows.push_back(toggle(std::move(key)));
    }
    return DeclaredSettingsPane{SettingsPage{"page." + title, title, {section}, {}},
                                std::move(extensionID)};
}

TEST(BadgeDestinationRowKeys, EachKindOfRowShowsItsKeys) {
    SettingsCustomViewKey custom;
    custom.key = "wells";
    custom.bindings = {bound("corner.a"), bound("corner.b")};
    SettingsList list;
    list.key = "exclusions";
    SettingsMatrix matrix;
    matrix.label = "Grid";
    matrix.rows = {{"one", {picker("m.1a"), picker("m.1b")}}, {"two", {picker("m.2a")}}};
    const std::vector<SettingsSection> sections{
        {"A", {toggle("t"), SettingsRow::custom(custom)}},
        {"B", {SettingsRow::list(list), SettingsRow::matrix(matrix)}}};
    EXPECT_EQ(settingsRowKeys(SettingsRow::custom(custom)), std::vector<std::string>{"wells"});
    EXPECT_EQ(settingsSectionRowKeys(sections),
              (std::vector<std::string>{"t", "wells", "exclusions", "m.1a", "m.1b", "m.2a"}));
}

TEST(BadgeDestinationCensus, AKeyOnBothThePageAndItsPaneIsNeitherUniqueNorConserved) {
    const std::vector<BadgeKindDescriptor> kinds{kind("n")};
    const std::vector<SettingsSection> arbiter{
        {"Visibility", {toggle("badge-visible.n")}},
        {"Rest", {toggle("badge-content"), toggle("badge-size"), toggle("badgeCornerWells")}}};
    const auto clean = badgeDestinationCensus(
        arbiter, {pane("app.test.n", "N", {"badge-look.n", "badge-color.n"})}, kinds);
    EXPECT_TRUE(clean.conserved);
    EXPECT_TRUE(clean.unique);

    auto twice = arbiter;
    twice[1].rows.push_back(toggle("badge-look.n"));
    const auto panes = std::vector{pane("app.test.n", "N", {"badge-look.n", "badge-color.n"})};
    const auto census = badgeDestinationCensus(twice, panes, kinds);
    EXPECT_FALSE(census.conserved);
    EXPECT_FALSE(census.unique);
    EXPECT_EQ(badgeCensusLine(twice, panes, census),
              "BADGES: registeredPanes=2 arbiter=2sections/5rows producers=[\"N:2\"] "
              "conserved=false unique=false");

    // A missing key is not conserved, though every shown key is unique.
    const auto missing =
        badgeDestinationCensus(arbiter, {pane("app.test.n", "N", {"badge-look.n"})}, kinds);
    EXPECT_FALSE(missing.conserved);
    EXPECT_TRUE(missing.unique);
}

TEST(BadgeDestinationCensus, WithoutPanesOnlyTheArbiterCounts) {
    const auto census = badgeDestinationCensus({{"S", {toggle("badge-size")}}}, {}, {});
    EXPECT_EQ(badgeCensusLine({{"S", {toggle("badge-size")}}}, {}, census),
              "BADGES: registeredPanes=1 arbiter=1sections/1rows producers=[] "
              "conserved=false unique=true");
}

TEST(BadgeDestinationPanes, PanesAreOrderedByExtensionIdentifier) {
    const auto ordered = panesInOrder({pane("app.b", "B", {}), pane("app.a", "A2", {}),
                                       pane("app.B", "Upper", {}), pane("app.a", "A1", {})});
    std::vector<std::string> titles;
    for (const auto& each : ordered) {
        titles.push_back(each.page.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Upper", "A2", "A1", "B"}));
}

struct ClaimCase {
    const char* name;
    std::vector<BadgeKindDescriptor> kinds;
    std::string visibility; // of the last kind
    bool follows;
};

class BadgeDestinationClaims : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(BadgeDestinationClaims, AClaimedKindFollowsItsOneKeyClaim) {
    const auto& c = GetParam();
    if (!c.kinds.empty()) {
        EXPECT_EQ(badgeVisibilityText(c.kinds.back()), c.visibility);
    }
    EXPECT_EQ(claimedBadgeKindsFollowClaims(c.kinds), c.follows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadgeDestinationClaims,
    ::testing::Values(
        ClaimCase{"NoKinds", {}, "", true}, ClaimCase{"OwnRowOnly", {kind("n")}, "ownRow", true},
        ClaimCase{"OneKeyClaim",
                  {kind("n"), kind("w", BadgeVisibilityDeclaration::claimedBy(
                                            "app.chrome", SettingsCondition("style", {"count"})))},
                  "claimedBy:style",
                  true},
        ClaimCase{"TwoKeyClaim",
                  {kind("w", BadgeVisibilityDeclaration::claimedBy(
                                 "app.chrome",
                                 SettingsCondition::all({SettingsCondition("style", {"count"}),
                                                         SettingsCondition("size", {"big"})})))},
                  "claimedBy:many",
                  false},
        ClaimCase{"ClaimWithNoVisibleValue",
                  {kind("w", BadgeVisibilityDeclaration::claimedBy(
                                 "app.chrome", SettingsCondition("style", {})))},
                  "claimedBy:style",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadgeDestinationWithdrawal, DroppedKeysAreThoseNoLongerShownSortedOnce) {
    EXPECT_EQ(droppedBadgeKeys({"c", "a", "b", "a", "d"}, {"b", "d", "e"}),
              (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(droppedBadgeKeys({"a"}, {"a"}).empty());
}

TEST(BadgeDestinationImages, ProducerImageNamesKeepTheTitleInsideTheFolder) {
    EXPECT_EQ(producerImageFileName("Window Count"), "badges-producer-Window Count.png");
    EXPECT_EQ(producerImageFileName("../A/B\\C"), "badges-producer-..-A-B-C.png");
    EXPECT_EQ(std::filesystem::path(producerImageFileName("/etc/x")).filename().string(),
              producerImageFileName("/etc/x"));
}

TEST(BadgeDestinationVerdict, EveryFindingAndBothActivationsMustHold) {
    const BadgeDestinationFindings all{true, true, true, true, true, true, true};
    EXPECT_TRUE(badgeDestinationsPassed(all));
    for (bool BadgeDestinationFindings::*finding :
         {&BadgeDestinationFindings::bothActive, &BadgeDestinationFindings::conserved,
          &BadgeDestinationFindings::unique, &BadgeDestinationFindings::claimsFollowed,
          &BadgeDestinationFindings::asDeclared, &BadgeDestinationFindings::images,
          &BadgeDestinationFindings::withdrawnImage}) {
        auto one = all;
        one.*finding = false;
        EXPECT_FALSE(badgeDestinationsPassed(one));
    }
}

class BadgeDestinationFixture : public vorlane::test_support::GuiTestSuite {};

TEST_F(BadgeDestinationFixture, BothBuiltInBadgeExtensionsLoadWithTheirKindsAndPanes) {
    const auto fixture = makeBadgeProbeLoader();
    EXPECT_TRUE(fixture.bothActive) << fixture.activationLine;
    EXPECT_EQ(fixture.activationLine, "BADGES: activation windowcount=active notifications=active");
    const auto kinds = fixture.kinds->ordered();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(expectedBadgeKeys(kinds, true),
              (std::vector<std::string>{"badge-look.windowcount", "badge-color.windowcount",
                                        "badge-visible.notifications", "badge-look.notifications",
                                        "badge-color.notifications", "badge-content", "badge-size",
                                        "badgeCornerWells"}));
    const auto page = BadgeSettingsPage::page(kinds);
    ASSERT_TRUE(page);
    const auto census =
        badgeDestinationCensus(page->sections, panesInOrder(fixture.panes->allPanes()), kinds);
    EXPECT_TRUE(census.conserved);
    EXPECT_TRUE(census.unique);
    EXPECT_TRUE(claimedBadgeKindsFollowClaims(kinds));
}

TEST_F(BadgeDestinationFixture, TheRunPassesAndWritesEveryImageIntoTheFolder) {
    vorlane::test_support::ScratchFolder folder;
    test_support::RecordedOutput recorded;
    ProbeRun run;
    run.launch = test_support::launchOf(
        {{std::string(badgeDestinationsVariable), ""},
         {std::string(badgeDestinationsFolderVariable), folder.path().string()}});
    run.output = recorded.output();
    runBadgeDestinationsProbe(run);
    EXPECT_EQ(recorded.exits, std::vector<int>{0}) << recorded.out.str();
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "BADGES PROBE: OK");
    EXPECT_NE(std::ranges::find(lines, "BADGES: afterWithdraw kinds=[\"windowcount\"] "
                                       "panes=[\"app.vorlane.probe.windowcount\"] "
                                       "droppedKeys=[\"badge-color.notifications\", "
                                       "\"badge-look.notifications\", "
                                       "\"badge-visible.notifications\"] asDeclared=true"),
              lines.end())
        << recorded.out.str();
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"badges-arbiter-withdrawn.png", "badges-arbiter.png",
                                        "badges-producer-Notifications.png",
                                        "badges-producer-Window Count.png"}));
}

TEST_F(BadgeDestinationFixture, AnImageThatCannotBeWrittenFailsTheRun) {
    vorlane::test_support::ScratchFolder folder;
    const auto missing = folder.path() / "not-made";
    test_support::RecordedOutput recorded;
    ProbeRun run;
    run.launch =
        test_support::launchOf({{std::string(badgeDestinationsVariable), ""},
                                {std::string(badgeDestinationsFolderVariable), missing.string()}});
    run.output = recorded.output();
    runBadgeDestinationsProbe(run);
    EXPECT_EQ(recorded.exits, std::vector<int>{1}) << recorded.out.str();
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "BADGES PROBE: FAIL");
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
        return line.starts_with("BADGES: image=") && line.find(" write=failed (") != line.npos;
    })) << recorded.out.str();
}

TEST_F(BadgeDestinationFixture, WithoutAFolderTheRunPassesWithNoImageLines) {
    test_support::RecordedOutput recorded;
    ProbeRun run;
    run.launch = test_support::launchOf({{std::string(badgeDestinationsVariable), ""}});
    run.output = recorded.output();
    runBadgeDestinationsProbe(run);
    EXPECT_EQ(recorded.exits, std::vector<int>{0}) << recorded.out.str();
    EXPECT_FALSE(std::ranges::any_of(recorded.lines(), [](const std::string& line) {
        return line.starts_with("BADGES: image=");
    }));
}

} // namespace
} // namespace vorlane::probes
