#include "Probes/StepHistory/BarStepVisibilityProbe.h"
#include "Probes/StepHistory/CustomizeLiveApplyProbe.h"
#include "Probes/StepHistory/GestureHistoryBurstProbe.h"

#include "Hosting/History/HistoryStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Titles = std::vector<std::string>;

struct EntryCase {
    const char* name;
    int order;
    Titles bar;
    Titles item;
    Titles backOnly;
    bool passes;
    std::string detail;
};

TEST(StepEntryJudgementTest, EachCriterionCountsTheEntriesOfItsSurfaces) {
    const std::vector<EntryCase> cases{
        {"defaults empty", 1, {}, {}, {}, true, "bar=[] item=[]"},
        {"a shipped back entry", 1, {"Undo"}, {}, {}, false, "bar=[\"Undo\"] item=[]"},
        {"an item entry by default", 1, {}, {"Undo"}, {}, false, "bar=[] item=[\"Undo\"]"},
        {"back alone", 2, {"Undo"}, {}, {}, true, "bar=[\"Undo\"] item=[]"},
        {"back on the item menu too",
         2,
         {"Undo"},
         {"Undo"},
         {},
         false,
         "bar=[\"Undo\"] item=[\"Undo\"]"},
        {"back and forward for back alone",
         2,
         {"Undo", "Redo"},
         {},
         {},
         false,
         "bar=[\"Undo\", \"Redo\"] item=[]"},
        {"forward alone", 3, {"Redo"}, {}, {"Undo"}, true, "bar=[\"Redo\"] backOnlyWas=[\"Undo\"]"},
        {"forward titled as back",
         3,
         {"Undo"},
         {},
         {"Undo"},
         false,
         "bar=[\"Undo\"] backOnlyWas=[\"Undo\"]"},
        {"forward missing", 3, {}, {}, {"Undo"}, false, "bar=[] backOnlyWas=[\"Undo\"]"},
        {"both", 4, {"Undo", "Redo"}, {}, {}, true, "bar=[\"Undo\", \"Redo\"]"},
        {"both short of one", 4, {"Undo"}, {}, {}, false, "bar=[\"Undo\"]"},
        {"off again", 5, {}, {"Undo"}, {}, true, "bar=[]"},
        {"off leaves one", 5, {"Redo"}, {}, {}, false, "bar=[\"Redo\"]"},
        {"reach alone", 6, {}, {}, {}, true, "bar=[] item=[]"},
        {"reach alone shows an item entry", 6, {}, {"Undo"}, {}, false, "bar=[] item=[\"Undo\"]"},
        {"both menus",
         7,
         {"Undo", "Redo"},
         {"Undo", "Redo"},
         {},
         true,
         "bar=[\"Undo\", \"Redo\"] item=[\"Undo\", \"Redo\"]"},
        {"the item menu without its entries",
         7,
         {"Undo", "Redo"},
         {},
         {},
         false,
         "bar=[\"Undo\", \"Redo\"] item=[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto judged = judgeStepEntries(c.order, {c.bar, c.item}, c.backOnly);
        EXPECT_EQ(judged.passed, c.passes);
        EXPECT_EQ(judged.detail, c.detail);
    }
}

TEST(StepEntryJudgementTest, TheCriteriaKeepTheirOrder) {
    EXPECT_EQ(judgeStepEntries(1, {}, {}).criterion,
              "default-state-shows-neither-entry-on-either-surface");
    EXPECT_EQ(judgeStepEntries(5, {}, {}).criterion, "turning-both-off-again-empties-the-menu");
    EXPECT_EQ(judgeStepEntries(7, {}, {}).criterion,
              "reach-bothMenus-with-both-toggles-on-carries-both-surfaces");
    EXPECT_FALSE(judgeStepEntries(8, {}, {}).passed);
    EXPECT_TRUE(judgeStepEntries(8, {}, {}).criterion.empty());
}

TEST(StepEntryPreconditionTest, OnlyTheUsersOwnStoredValuesLeaveCriteriaUnmeasured) {
    struct Case {
        const char* name;
        std::optional<std::string> back, forward, reach;
        std::vector<int> unmeasured;
    };
    const std::vector<Case> cases{
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt, {}},
        {"a stored back toggle", "true", std::nullopt, std::nullopt, {1}},
        {"a stored forward toggle off", std::nullopt, "false", std::nullopt, {1}},
        {"the bar's own reach stored", std::nullopt, std::nullopt, "barMenu", {1}},
        {"an unknown reach reads as the bar's own", std::nullopt, std::nullopt, "elsewhere", {1}},
        {"the item reach stored", std::nullopt, std::nullopt, "itemMenu", {1, 2, 3, 4, 5}},
        {"both reaches stored", "false", "false", "bothMenus", {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reasons = unmeasurableStepEntryCriteria(c.back, c.forward, c.reach);
        ASSERT_EQ(reasons.size(), 7u);
        for (int order = 1; order <= 7; ++order) {
            const bool expected =
                std::find(c.unmeasured.begin(), c.unmeasured.end(), order) != c.unmeasured.end();
            EXPECT_EQ(reasons[order - 1].has_value(), expected) << "criterion " << order;
        }
    }
    const auto named = unmeasurableStepEntryCriteria("true", std::nullopt, "itemMenu");
    ASSERT_TRUE(named[0]);
    EXPECT_NE(named[0]->find("barStepShowBack=true"), std::string::npos) << *named[0];
    EXPECT_NE(named[0]->find("barStepReach=itemMenu"), std::string::npos) << *named[0];
}

UserGroupRecord group(const std::string& token, std::vector<std::string> members) {
    UserGroupRecord record;
    record.identityToken = token;
    for (auto& member : members) {
        record.memberIdentities.push_back(ItemIdentity{std::move(member)});
    }
    return record;
}

TEST(SeededGroupsTest, TheUsersGroupsCountOnlyWithTwoMembersOrMoreAndNoFixture) {
    const std::vector<ItemIdentity> fixtures{ItemIdentity{"window:probe.drag.a"},
                                             ItemIdentity{"window:probe.drag.b"}};
    const auto pair = group("group:usergroup:pair", {"bundle:x", "bundle:y"});
    EXPECT_EQ(seededGroupsHold({}, fixtures), std::nullopt) << "nothing stored, nothing judged";
    EXPECT_EQ(seededGroupsHold({pair}, fixtures), std::optional<bool>(true));
    EXPECT_EQ(seededGroupsHold({pair, group("group:usergroup:one", {"bundle:z"})}, fixtures),
              std::optional<bool>(false));
    EXPECT_EQ(seededGroupsHold({group("group:usergroup:f", {"bundle:x", "window:probe.drag.b"})},
                               fixtures),
              std::optional<bool>(false));
    EXPECT_EQ(seededGroupEntry(pair), "group:usergroup:pair:2members");
}

TEST(SettledSequenceTest, TheDrainNamesTheStepsNewestFirst) {
    EXPECT_EQ(settledSequenceNames(),
              (Titles{"the group you renamed", "the item you moved", "the group you made"}));
}

TEST(SettledSequenceTest, OnlyTheStepsAboveTheSetUpsOwnCountAsSettledSinceIt) {
    const Titles setUp{"the item you moved", "the setting you changed"};
    const struct {
        const char* name;
        Titles now;
        Titles since;
    } cases[] = {
        {"nothing new", setUp, {}},
        {"two new steps above",
         {"b", "a", "the item you moved", "the setting you changed"},
         {"b", "a"}},
        // A new step of a set-up step's own name is still new.
        {"a repeated name",
         {"the item you moved", "the item you moved", "the setting you changed"},
         {"the item you moved"}},
        // The set-up's steps gone from beneath (taken back, pruned): every step left counts.
        {"set-up taken back", {"a"}, {"a"}},
        {"set-up partly gone", {"a", "the setting you changed"}, {"a", "the setting you changed"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stepsSettledSince(setUp, c.now), c.since) << c.name;
    }
    EXPECT_EQ(stepsSettledSince({}, Titles{"a"}), Titles{"a"});
}

TEST(CustomizeLookTextTest, AnAbsentLookIsNilAndAPresentOneNamesEveryField) {
    EXPECT_EQ(renderOverrideText(std::nullopt), "nil");
    RenderOverride look;
    look.label = "Renamed Live";
    look.tint = CodableColor{0.2, 0.4, 0.6, 1.0};
    EXPECT_EQ(renderOverrideText(look), "RenderOverride(image: nil, label: \"Renamed Live\", "
                                        "tint: (0.2, 0.4, 0.6, 1.0), foreground: nil, "
                                        "background: nil)");
}

TEST(CustomizeLookTextTest, TheBurstNeedsTheLabelAndEveryTintComponentExactly) {
    const CodableColor tint{0.2, 0.4, 0.6, 1.0};
    RenderOverride full;
    full.label = "Renamed Live";
    full.tint = tint;
    EXPECT_TRUE(carriesBurst(full, "Renamed Live", tint));
    EXPECT_FALSE(carriesBurst(std::nullopt, "Renamed Live", tint));

    auto unnamed = full;
    unnamed.label.reset();
    EXPECT_FALSE(carriesBurst(unnamed, "Renamed Live", tint));
    auto untinted = full;
    untinted.tint.reset();
    EXPECT_FALSE(carriesBurst(untinted, "Renamed Live", tint));
    // A tint that went through single precision is off in every component but alpha.
    auto rounded = full;
    rounded.tint = CodableColor{static_cast<double>(0.2F), 0.4, 0.6, 1.0};
    EXPECT_FALSE(carriesBurst(rounded, "Renamed Live", tint));
    auto translucent = full;
    translucent.tint = CodableColor{0.2, 0.4, 0.6, 0.5};
    EXPECT_FALSE(carriesBurst(translucent, "Renamed Live", tint));
}

TEST(HistoryProbeScratchTest, TheTeardownPutsBackTheEarlierHistoryNeverNone) {
    const auto original = HistoryStore::testOverrideDirectoryURL();
    const auto earlier = std::filesystem::temp_directory_path() / "vorlane-earlier-history";
    HistoryStore::setTestOverrideDirectoryURL(earlier);

    const auto scratch = pointHistoryAtScratch("vorlane-history-scratch-test-");
    EXPECT_EQ(scratch.previous, earlier);
    EXPECT_EQ(HistoryStore::testOverrideDirectoryURL(), scratch.folder);
    EXPECT_EQ(scratch.folder.parent_path(), std::filesystem::temp_directory_path());
    EXPECT_TRUE(scratch.folder.filename().string().starts_with("vorlane-history-scratch-test-"));
    // Made up front, private and empty, so no other user can have planted or taken its name.
    struct stat info {};
    ASSERT_EQ(::stat(scratch.folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.folder));
    std::filesystem::create_directories(scratch.folder / "History");

    tearDownHistoryProbeFixture(scratch, nullptr);
    EXPECT_EQ(HistoryStore::testOverrideDirectoryURL(), earlier);
    EXPECT_FALSE(std::filesystem::exists(scratch.folder));
    // A folder that was never made is no failure.
    tearDownHistoryProbeFixture(scratch, nullptr);
    EXPECT_EQ(HistoryStore::testOverrideDirectoryURL(), earlier);

    HistoryStore::setTestOverrideDirectoryURL(original);
}

TEST(HistoryProbeScratchTest, TwoRunsNeverShareAFolder) {
    const auto original = HistoryStore::testOverrideDirectoryURL();
    const auto first = pointHistoryAtScratch("vorlane-history-scratch-test-");
    const auto second = pointHistoryAtScratch("vorlane-history-scratch-test-");
    EXPECT_NE(first.folder, second.folder);
    EXPECT_EQ(second.previous, first.folder);
    tearDownHistoryProbeFixture(second, nullptr);
    tearDownHistoryProbeFixture(first, nullptr);
    EXPECT_EQ(HistoryStore::testOverrideDirectoryURL(), original);
}

} // namespace
} // namespace vorlane::probes
