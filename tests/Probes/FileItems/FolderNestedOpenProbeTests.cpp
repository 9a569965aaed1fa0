// The folder nested open probe's judgements: the two nested open modes as the bag reads them, a
// first column that changed in any way (replaced, reordered, emptied) failing, one surface meaning
// the tower's own panel once and no panel more, the column's entries by their file names, the
// entry's own verbs, the sibling to move back onto, and the verdict's detail with its blind spot.
// Its row in start-up's chain starts it.
#include "Probes/FileItems/FolderNestedOpenProbe.h"

#include "Probes/ProbeTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::probes::NestedOpenChecks {
namespace {

SettingsBag bagWith(std::optional<SettingsValue> value) {
    SettingsBag bag;
    if (value) {
        bag.values.emplace("nested-open", *value);
    }
    return bag;
}

TEST(NestedOpenChecks, OnlyTheTextInPlaceReadsInPlaceAndEverythingElseBeside) {
    struct Case {
        std::optional<SettingsValue> value;
        std::string mode;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "beside"},
        {SettingsValue::text("in-place"), "in-place"},
        {SettingsValue::text("beside"), "beside"},
        {SettingsValue::text("inPlace"), "beside"},
        {SettingsValue::text("in-place "), "beside"},
        {SettingsValue::boolean(true), "beside"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nestedOpenMode(bagWith(c.value)), c.mode);
    }
    EXPECT_EQ(defaultIsBeside("beside"), (Verdict{true, "an untouched bag resolves to beside"}));
    EXPECT_FALSE(defaultIsBeside("in-place").passed);
    EXPECT_EQ(inPlaceSelectable("beside"), (Verdict{false, "the bag now resolves to beside"}));
    EXPECT_TRUE(inPlaceSelectable("in-place").passed);
}

const ItemIdentity nested{"folder:/e/Held Folder/Nested"};
const std::vector<std::string> firstColumn = {"folder:/e/Held Folder/Nested",
                                              "document:/e/Held Folder/top.txt"};

TEST(NestedOpenChecks, TheFirstColumnMustStayExactlyAsItWas) {
    const auto kept = besideKeepsWhatWasShown(firstColumn, firstColumn);
    EXPECT_TRUE(kept.passed);
    EXPECT_EQ(kept.detail,
              "before=[\"folder:/e/Held Folder/Nested\", \"document:/e/Held Folder/top.txt\"] "
              "after=[\"folder:/e/Held Folder/Nested\", \"document:/e/Held Folder/top.txt\"]");
    const std::vector<std::vector<std::string>> changed = {
        // The nested hover replaced the first column with the nested folder's entries.
        {"document:/e/Held Folder/Nested/nested-one.txt",
         "document:/e/Held Folder/Nested/nested-two.txt"},
        {"document:/e/Held Folder/top.txt", "folder:/e/Held Folder/Nested"},
        {"folder:/e/Held Folder/Nested"},
        {},
    };
    for (const auto& after : changed) {
        EXPECT_FALSE(besideKeepsWhatWasShown(firstColumn, after).passed) << after.size();
    }
    // A first column that was never read shows nothing kept.
    EXPECT_FALSE(besideKeepsWhatWasShown({}, {}).passed);
}

TEST(NestedOpenChecks, TheColumnOpensAtTheNestedEntryInTimeAndHoldsBothFiles) {
    EXPECT_EQ(besideOpens(true, nested, nested, 2),
              (Verdict{true, "column anchor=Optional(\"folder:/e/Held Folder/Nested\") rows=2"}));
    EXPECT_EQ(besideOpens(false, std::nullopt, nested, 0),
              (Verdict{false, "column anchor=nil rows=0"}));
    EXPECT_FALSE(besideOpens(false, nested, nested, 2).passed);
    EXPECT_FALSE(
        besideOpens(true, ItemIdentity{"document:/e/Held Folder/top.txt"}, nested, 0).passed);

    const std::vector<std::string> both = {"document:/e/Held Folder/Nested/nested-one.txt",
                                           "document:/e/Held Folder/Nested/nested-two.txt"};
    EXPECT_TRUE(besideHoldsTheEntries(both).passed);
    EXPECT_FALSE(besideHoldsTheEntries({both[0]}).passed);
    EXPECT_FALSE(besideHoldsTheEntries({"document:/e/nested-one.txt.bak", both[1]}).passed);
    EXPECT_EQ(besideHoldsTheEntries({}).detail, "column rows=[]");
}

TEST(NestedOpenChecks, OneSurfaceIsTheTowersOwnPanelShownOnceAndNoPanelMore) {
    struct Case {
        bool visible;
        bool open;
        int towerShown;
        std::size_t before;
        std::size_t after;
        bool passed;
    };
    const std::vector<Case> cases = {
        {true, true, 1, 2, 2, true},  {false, true, 1, 2, 2, false}, {true, false, 1, 2, 2, false},
        {true, true, 0, 2, 2, false}, {true, true, 2, 2, 3, false},  {true, true, 1, 2, 3, false},
    };
    for (const auto& c : cases) {
        const auto verdict = besideIsOneSurface(c.visible, c.open, c.towerShown, c.before, c.after);
        EXPECT_EQ(verdict.passed, c.passed) << c.towerShown << " " << c.after;
        EXPECT_EQ(verdict.detail, std::string("one panel on screen, coordinator open=") +
                                      (c.open ? "true" : "false"));
    }
}

TEST(NestedOpenChecks, ThePanelMustGrowWiderAndNothingMayBeRaised) {
    const platform::Rect before{{10, 20}, {300, 200}};
    const auto grown = besideGrowsThePanel(before, platform::Rect{{10, 20}, {560, 200}});
    EXPECT_TRUE(grown.passed);
    EXPECT_EQ(grown.detail,
              "panel before=(10.0, 20.0, 300.0, 200.0) after=(10.0, 20.0, 560.0, 200.0)");
    EXPECT_FALSE(besideGrowsThePanel(before, before).passed);
    EXPECT_FALSE(besideGrowsThePanel(before, platform::Rect{{10, 20}, {300, 400}}).passed);

    EXPECT_EQ(besideNoWindow({}), (Verdict{true, "raise() was never called by resting"}));
    EXPECT_EQ(inPlaceNoWindow({ItemIdentity{"probe.drag.a"}}),
              (Verdict{false, "raise() was still never called"}));
}

TEST(NestedOpenChecks, MovingBackAndTheInPlaceRestLeaveNoColumnAnchored) {
    const ItemIdentity top{"document:/e/Held Folder/top.txt"};
    EXPECT_EQ(besideClosesOnMoveBack(top, std::nullopt),
              (Verdict{true, "after moving onto document:/e/Held Folder/top.txt the column "
                             "anchor is nil"}));
    EXPECT_FALSE(besideClosesOnMoveBack(top, nested).passed);
    EXPECT_EQ(
        inPlaceIgnoresARest(nested),
        (Verdict{false, "column anchor after resting=Optional(\"folder:/e/Held Folder/Nested\")"}));
    EXPECT_TRUE(inPlaceIgnoresARest(std::nullopt).passed);
}

TEST(NestedOpenChecks, TheEntryVendsItsOwnActivateAndNoWindowVerb) {
    const TextSet folderKeys = {"expandable", "app.vorlane.file.reveal", "activate"};
    const auto own = clickReachesOwnActivate(folderKeys);
    EXPECT_TRUE(own.passed);
    EXPECT_EQ(own.detail, "the surface holds the entry with keys [\"activate\", "
                          "\"app.vorlane.file.reveal\", \"expandable\"]");
    EXPECT_TRUE(clickIsNotAWindowRaise(folderKeys).passed);

    const TextSet windowKeys = {"activate", "app.vorlane.window.close"};
    EXPECT_TRUE(clickReachesOwnActivate(windowKeys).passed);
    EXPECT_FALSE(clickIsNotAWindowRaise(windowKeys).passed);

    // The tower no longer holding the entry fails both.
    EXPECT_EQ(clickReachesOwnActivate(std::nullopt),
              (Verdict{false, "the surface holds the entry with keys []"}));
    EXPECT_FALSE(clickIsNotAWindowRaise(std::nullopt).passed);
    EXPECT_FALSE(clickReachesOwnActivate(TextSet{"expandable"}).passed);
}

TEST(NestedOpenChecks, InPlaceReplacesOnlyWhenTheNestedFilesShowAndTopIsGone) {
    EXPECT_EQ(inPlaceReplaces(true, {"nested-one.txt", "nested-two.txt"}),
              (Verdict{true, "after the click the surface holds [\"nested-one.txt\", "
                             "\"nested-two.txt\"]"}));
    EXPECT_FALSE(inPlaceReplaces(true, {"Nested", "top.txt"}).passed);
    EXPECT_FALSE(inPlaceReplaces(true, {"nested-one.txt", "top.txt"}).passed);
    EXPECT_FALSE(inPlaceReplaces(false, {"nested-one.txt", "nested-two.txt"}).passed);
    EXPECT_TRUE(surfaceOpens(true, {"Nested", "top.txt"}).passed);
    EXPECT_EQ(surfaceOpens(true, {"top.txt"}), (Verdict{false, "rendered entries=[\"top.txt\"]"}));
    EXPECT_FALSE(surfaceOpens(false, {"Nested"}).passed);
}

TEST(NestedOpenChecks, TheSiblingIsTheFirstOtherRowOfTheFirstColumn) {
    EXPECT_EQ(siblingRow(firstColumn, nested), "document:/e/Held Folder/top.txt");
    EXPECT_EQ(siblingRow({"document:/e/a", "folder:/e/Held Folder/Nested"}, nested),
              "document:/e/a");
    EXPECT_EQ(siblingRow({"folder:/e/Held Folder/Nested"}, nested), std::nullopt);
    EXPECT_EQ(siblingRow({}, nested), std::nullopt);
}

TEST(NestedOpenChecks, TheVerdictDetailCarriesTheFailuresTheDisplayAndTheBlindSpot) {
    const std::string blind =
        "blind-spot=[the fixture bar holds two application items and one held folder, never the "
        "developer's own population; a click under the beside strategy is asserted at its own "
        "dispatch resolution and never fired, because firing it opens a Files window on the "
        "developer's screen]";
    EXPECT_EQ(blindSpot(), blind);
    EXPECT_EQ(verdictDetail({}, false), "failed=[] display-asleep=false " + blind);
    EXPECT_EQ(verdictDetail({"beside-opens", "beside-keeps-what-was-shown"}, true),
              "failed=[beside-opens,beside-keeps-what-was-shown] display-asleep=true " + blind);
}

TEST(FolderNestedOpenEntry, StartUpsChainStartsTheProbeAsATaskBeforeTheFolderExpansionProbe) {
    const auto& chain = launchProbeChain();
    const auto position = [&chain](std::string_view variable) {
        return std::find_if(chain.begin(), chain.end(), [variable](const LaunchChainRow& row) {
            return row.variable == variable;
        });
    };
    const auto row = position(nestedOpenVariable);
    ASSERT_NE(row, chain.end());
    EXPECT_EQ(row->entry.run, &runFolderNestedOpenProbe);
    EXPECT_EQ(row->mode, LaunchChainMode::task);
    EXPECT_LT(row, position("VORLANE_PROBE_FOLDER_EXPANSION"));
    EXPECT_GT(row, position("VORLANE_PROBE_FOLDER_HOLD"));
}

} // namespace
} // namespace vorlane::probes::NestedOpenChecks
