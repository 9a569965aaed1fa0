// The nested column of an open tower as its coordinator drives it: which hovered rows schedule,
// keep, close or cancel it, the swap dwell, the entries it shows and their order, and the
// openings it belongs to.
#include "tests/Vorlane/Towers/TowerCoordinatorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using namespace tower_test;

// A plain entry of a folder: a document with its id and identity.
SourceItem documentItem(const std::string& id, const std::string& token) {
    SourceItem item;
    item.id = id;
    item.identity = ItemIdentity{token};
    item.placement = Placement{"primary", ItemPlacement::end()};
    RenderAttributes attributes;
    attributes.label = id;
    item.render = RenderSpec::composed(attributes);
    item.capabilities = CapabilitySet(TextSet{"activate", "open"});
    return item;
}

struct Answers {
    std::vector<std::vector<SourceItem>> lists;
    std::vector<platform::Duration> delays;
    bool throws = false;
    int calls = 0;
};

platform::Task<std::vector<SourceItem>> answerNext(std::shared_ptr<Answers> answers) {
    const std::size_t call = std::size_t(answers->calls++);
    const platform::Duration delay =
        call < answers->delays.size() ? answers->delays[call] : platform::Duration::zero();
    if (delay > platform::Duration::zero()) {
        co_await platform::sleepFor(platform::mainExecutor(), delay);
    }
    // The first answer is the expansion's; only the later ones may fail.
    if (answers->throws && call > 0) {
        throw std::runtime_error("the folder went away");
    }
    co_return answers->lists[std::min(call, answers->lists.size() - 1)];
}

// A subfolder whose "expandable" gives the next of its answers on each call (the last one
// again once they run out), each after the next of its delays.
SourceItem subfolder(const std::string& token, std::shared_ptr<Answers> answers) {
    SourceItem item;
    item.id = token;
    item.identity = ItemIdentity{token};
    item.placement = Placement{"primary", ItemPlacement::end()};
    RenderAttributes attributes;
    attributes.label = token;
    item.render = RenderSpec::composed(attributes);
    item.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable, [answers](NoArgs) { return answerNext(answers); });
    return item;
}

std::vector<std::string> tokensOf(const std::vector<TowerChild>& children) {
    std::vector<std::string> tokens;
    for (const auto& child : children) {
        tokens.push_back(child.identity.token);
    }
    return tokens;
}

using test_support::hasLine;

// A kept folder holding two subfolders and a document, opened as a list.
class TowerNestedColumnTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        photos->lists = {{documentItem("p1", "file:///f/photos/a.png"),
                          documentItem("p2", "file:///f/photos/b.png")}};
        music->lists = {{documentItem("m1", "file:///f/music/a.ogg")}};
        folder = expandableItem("folder:kept:f",
                                {subfolder("file:///f/photos", photos),
                                 subfolder("file:///f/music", music),
                                 documentItem("notes", "file:///f/notes.txt")},
                                {"expansion:leaf"});
        host->items[folder.identity.token] = folder;
        host->timing = HoverTowerTiming::make(std::nullopt, 50, std::nullopt, std::nullopt);
        // On the panel, which stays open while the pointer rests there.
        pointer = {100, 100};
    }

    void rest(const std::optional<std::string>& token) {
        panel->callbacks.hoveredRowChanged(token ? std::optional(ItemIdentity{*token})
                                                 : std::nullopt);
    }

    std::shared_ptr<Answers> photos = std::make_shared<Answers>();
    std::shared_ptr<Answers> music = std::make_shared<Answers>();
    SourceItem folder;
};

TEST_F(TowerNestedColumnTest, RestingOnASubfolderOpensItsEntriesBesideAfterTheSwapDwell) {
    openFor(folder);
    ASSERT_EQ(panel->renderedTokens().size(), 3u);
    test_support::CapturedDebugLog log;
    rest("file:///f/photos");
    executor.runUntilIdle();
    EXPECT_TRUE(tower->isNestedColumnPending());
    executor.advanceBy(49ms);
    EXPECT_FALSE(panel->besideAnchor);
    executor.advanceBy(1ms);
    ASSERT_EQ(panel->besideAnchor, ItemIdentity{"file:///f/photos"});
    EXPECT_EQ(tokensOf(panel->beside),
              (std::vector<std::string>{"file:///f/photos/a.png", "file:///f/photos/b.png"}));
    EXPECT_EQ(panel->calls.back(), "beside list file:///f/photos");
    EXPECT_TRUE(hasLine(log, "beside column open for file:///f/photos: 2 entries"));
    // Each entry is drawn with its icon at the tower's icon size, its keys sorted.
    const TowerChild& entry = panel->beside.front();
    EXPECT_TRUE(entry.isIconFallback);
    EXPECT_FALSE(entry.deferredContent);
    EXPECT_EQ(entry.thumbnailSize, panel->geometry.iconSize);
    EXPECT_EQ(entry.capabilityKeys, (std::vector<std::string>{"activate", "open"}));
    EXPECT_FALSE(entry.sourceSize);
    // Routing finds the entries' items.
    EXPECT_TRUE(tower->towerChildItems().contains(ItemIdentity{"file:///f/photos/b.png"}));
}

TEST_F(TowerNestedColumnTest, ASwapDwellOfZeroOpensTheColumnWithoutSleeping) {
    host->timing = HoverTowerTiming::make(std::nullopt, 0, std::nullopt, std::nullopt);
    openFor(folder);
    const auto before = executor.now();
    rest("file:///f/music");
    executor.runUntilIdle();
    EXPECT_EQ(executor.now(), before);
    EXPECT_EQ(panel->besideAnchor, ItemIdentity{"file:///f/music"});
    EXPECT_EQ(tokensOf(panel->beside), (std::vector<std::string>{"file:///f/music/a.ogg"}));
}

TEST_F(TowerNestedColumnTest, WhichHoveredRowsKeepCloseOrReplaceTheShownColumn) {
    openFor(folder);
    rest("file:///f/photos");
    executor.advanceBy(50ms);
    ASSERT_EQ(panel->besideAnchor, ItemIdentity{"file:///f/photos"});

    // A row of the nested column, leaving every row and the anchor row itself keep it.
    for (const std::optional<std::string>& row :
         {std::optional<std::string>("file:///f/photos/b.png"), std::optional<std::string>(),
          std::optional<std::string>("file:///f/photos")}) {
        rest(row);
        executor.advanceBy(200ms);
        EXPECT_EQ(panel->besideAnchor, ItemIdentity{"file:///f/photos"}) << row.value_or("none");
        EXPECT_FALSE(tower->isNestedColumnPending());
    }
    EXPECT_EQ(photos->calls, 2) << "the shown column was not built again";

    // Another primary row closes it at once, even one without contents of its own.
    rest("file:///f/notes.txt");
    EXPECT_FALSE(panel->besideAnchor);
    EXPECT_EQ(panel->calls.back(), "close beside file:///f/photos");
    executor.advanceBy(200ms);
    EXPECT_FALSE(panel->besideAnchor);

    // Another subfolder's row opens its own after the dwell.
    rest("file:///f/music");
    executor.advanceBy(50ms);
    EXPECT_EQ(panel->besideAnchor, ItemIdentity{"file:///f/music"});
}

TEST_F(TowerNestedColumnTest, LeavingEveryRowDuringTheDwellCancelsThePendingColumn) {
    openFor(folder);
    rest("file:///f/photos");
    executor.advanceBy(30ms);
    rest(std::nullopt);
    EXPECT_FALSE(tower->isNestedColumnPending());
    executor.advanceBy(500ms);
    EXPECT_FALSE(panel->besideAnchor);
    EXPECT_EQ(photos->calls, 0) << "nothing asked the subfolder for its entries";
}

TEST_F(TowerNestedColumnTest, WithTheInPlaceSettingNoRowOpensOrClosesAColumn) {
    openFor(folder);
    rest("file:///f/photos");
    executor.advanceBy(50ms);
    ASSERT_EQ(panel->besideAnchor, ItemIdentity{"file:///f/photos"});
    settings->seed(SettingsBag{{{"nested-open", SettingsValue::text("in-place")}}},
                   builtin::hoverTower);
    rest("file:///f/music");
    executor.advanceBy(500ms);
    EXPECT_EQ(panel->besideAnchor, ItemIdentity{"file:///f/photos"})
        << "hovering does not close the shown column";
    EXPECT_EQ(music->calls, 0);

    tower->dismissTower();
    executor.runUntilIdle();
    openFor(folder);
    rest("file:///f/photos");
    executor.advanceBy(500ms);
    EXPECT_FALSE(panel->besideAnchor);
    EXPECT_FALSE(tower->isNestedColumnPending());
}

TEST_F(TowerNestedColumnTest, EntriesFollowTheSlotsFirstOfAnIdWinsAndUnnamedOnesDropOut) {
    // The expansion names p2, p1 and p3; the entries come in another order, p1 twice, and an
    // entry no slot names.
    photos->lists = {
        {documentItem("p2", "file:///f/photos/2"), documentItem("p1", "file:///f/photos/1"),
         documentItem("p3", "file:///f/photos/3")},
        {documentItem("p1", "file:///f/photos/1"), documentItem("p9", "file:///f/photos/9"),
         documentItem("p3", "file:///f/photos/3"), documentItem("p1", "file:///f/photos/1-again"),
         documentItem("p2", "file:///f/photos/2")}};
    openFor(folder);
    rest("file:///f/photos");
    executor.advanceBy(50ms);
    EXPECT_EQ(tokensOf(panel->beside),
              (std::vector<std::string>{"file:///f/photos/2", "file:///f/photos/1",
                                        "file:///f/photos/3"}));
    EXPECT_FALSE(tower->towerChildItems().contains(ItemIdentity{"file:///f/photos/9"}));
}

TEST_F(TowerNestedColumnTest, AnEntryTheTowerAlreadyHoldsKeepsItsOwnItem) {
    SourceItem shared = documentItem("notes", "file:///f/notes.txt");
    shared.traits = {"from:the-nested-column"};
    photos->lists = {{shared}};
    openFor(folder);
    rest("file:///f/photos");
    executor.advanceBy(50ms);
    ASSERT_EQ(tokensOf(panel->beside), (std::vector<std::string>{"file:///f/notes.txt"}));
    EXPECT_FALSE(tower->towerChildItems()
                     .at(ItemIdentity{"file:///f/notes.txt"})
                     .traits.contains("from:the-nested-column"));
}

TEST_F(TowerNestedColumnTest, ACapabilityThatThrowsOrAnswersNothingLeavesTheTowerAsItIs) {
    for (const bool throws : {true, false}) {
        SCOPED_TRACE(throws ? "throws" : "answers nothing");
        photos->calls = 0;
        photos->throws = throws;
        photos->lists = {{documentItem("p1", "file:///f/photos/1")}, {}};
        openFor(folder);
        const auto callsBefore = panel->calls;
        test_support::CapturedDebugLog log;
        rest("file:///f/photos");
        executor.advanceBy(50ms);
        EXPECT_EQ(photos->calls, 2) << "the expansion and the entries";
        EXPECT_FALSE(panel->besideAnchor);
        EXPECT_EQ(panel->calls, callsBefore);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        tower->dismissTower();
        executor.runUntilIdle();
    }
}

TEST_F(TowerNestedColumnTest, AnExpansionThatYieldsNothingSaysSo) {
    photos->lists = {{}};
    openFor(folder);
    test_support::CapturedDebugLog log;
    rest("file:///f/photos");
    executor.advanceBy(50ms);
    EXPECT_FALSE(panel->besideAnchor);
    EXPECT_TRUE(hasLine(log, "beside column for file:///f/photos resolved nothing"));
}

TEST_F(TowerNestedColumnTest, AReopeningDuringTheExpansionDropsItsResult) {
    photos->delays = {100ms};
    openFor(folder);
    test_support::CapturedDebugLog log;
    rest("file:///f/photos");
    executor.advanceBy(50ms);
    // The tower opens again; its item takes a while to come, so the panel stays as it is.
    host->lookupDelay = 1s;
    tower->openTower(folder.identity, {{100, 0}, {44, 44}},
                     [this] { return tower->resolveLiveItem(folder.identity); });
    executor.advanceBy(100ms);
    EXPECT_TRUE(hasLine(log, "beside column resolved stale, dropped"));
    EXPECT_FALSE(panel->besideAnchor);
    EXPECT_EQ(photos->calls, 1) << "the entries were never asked for";
}

TEST_F(TowerNestedColumnTest, APanelHiddenWhileTheEntriesComeDropsThem) {
    photos->delays = {0ms, 100ms};
    openFor(folder);
    test_support::CapturedDebugLog log;
    rest("file:///f/photos");
    executor.advanceBy(50ms);
    panel->shown = false;
    executor.advanceBy(100ms);
    EXPECT_TRUE(hasLine(log, "beside column children resolved stale, dropped"));
    EXPECT_FALSE(panel->besideAnchor);
}

TEST_F(TowerNestedColumnTest, MovingToAnotherRowWhileTheExpansionRunsOpensNoColumnForTheOldOne) {
    photos->delays = {100ms};
    openFor(folder);
    rest("file:///f/photos");
    executor.advanceBy(60ms);
    ASSERT_EQ(photos->calls, 1) << "the expansion is on its way";
    rest("file:///f/notes.txt");
    executor.advanceBy(500ms);
    EXPECT_FALSE(panel->besideAnchor);
    EXPECT_EQ(photos->calls, 1) << "its entries were never asked for";
}

TEST_F(TowerNestedColumnTest, ADismissalDuringTheDwellStopsThePendingColumn) {
    openFor(folder);
    rest("file:///f/photos");
    executor.advanceBy(20ms);
    tower->dismissTower();
    executor.advanceBy(500ms);
    EXPECT_FALSE(panel->besideAnchor);
    EXPECT_EQ(photos->calls, 0);
}

TEST_F(TowerNestedColumnTest, AGridTraitOnTheEntriesBuildsAGrid) {
    SourceItem picture = documentItem("p1", "file:///f/photos/1");
    picture.traits = {"expansion-layout:grid"};
    photos->lists = {{picture}};
    openFor(folder);
    rest("file:///f/photos");
    executor.advanceBy(50ms);
    EXPECT_EQ(panel->calls.back(), "beside grid file:///f/photos");
}

} // namespace
} // namespace vorlane
