// The settings search check's own rules: the fixture's eight built-ins and the model they make,
// which rows a destination presents at declared defaults (its gate context's when it has one),
// the first and last presented rows, the target match and the phrase a caption is searched by.
#include "Probes/SettingsWindow/SettingsSearchProbe.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Model/SettingsCondition.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

// The key serves twice: the label is "Label " plus the key, and the binding stores the key by
// which a condition on another row finds this one. A toggle's default is compared as text, so a
// condition accepting {"true"} holds when the default is true.
SettingsRow toggle(const std::string& key, bool defaultValue,
                   std::optional<SettingsCondition> visibleWhen = std::nullopt) {
    SettingsToggle control;
    control.label = "Label " + key;
    control.defaultValue = defaultValue;
    control.visibleWhen = std::move(visibleWhen);
    control.binding = SettingsBinding{key, std::nullopt};
    return SettingsRow::toggle(std::move(control));
}

// Wraps the rows in one section owned by "ext" on the page "ext.page"; the target match test
// relies on both ids. A gate left out keeps the gate context unset, which is not the same as a
// gate context holding no rows.
SettingsRenderedDestination destination(std::vector<SettingsRow> rows,
                                        std::optional<std::vector<SettingsRow>> gate = {}) {
    SettingsRenderedDestination made;
    made.id = "ext.page";
    made.title = "Page";
    made.sections = {OwnedSettingsSection{"ext", SettingsSection{"Section", std::move(rows)}}};
    // Tests whether a gate was passed, not whether it has rows, so an empty list would still set a
    // gate context with one empty section.
    if (gate) {
        made.gateContextSections = std::vector<OwnedSettingsSection>{
            OwnedSettingsSection{"ext", SettingsSection{"Gate", std::move(*gate)}}};
    }
    return made;
}

// Asks twice while the first list is still alive: the second call must give the full list again,
// so handing candidates to a caller may not use up anything the next call needs. The order is part
// of the contract, as ids are compared index by index.
TEST(SettingsSearchProbe, CandidatesAreEightFreshBuiltInsInOrder) {
    const std::vector<std::string> expected = {"app.vorlane.chrome",
                                               "app.vorlane.tower",
                                               "app.vorlane.material",
                                               "app.vorlane.preview",
                                               "app.vorlane.layout.flex",
                                               "app.vorlane.compaction",
                                               "app.vorlane.grouping.settings",
                                               "app.vorlane.group-membership"};
    const auto first = settingsProbeCandidates();
    const auto second = settingsProbeCandidates();
    // Both sizes are asserted, not just expected, because the loop below indexes the two lists up
    // to the expected size.
    ASSERT_EQ(first.size(), expected.size());
    ASSERT_EQ(second.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(first[index].manifest.id, expected[index]);
        EXPECT_EQ(second[index].manifest.id, expected[index]);
    }
}

TEST(SettingsSearchProbe, ModelHoldsTheLoadedPanesAndTheWindowsOwnPagesAtDefaults) {
    const auto model = makeStandaloneSettingsModel();
    const auto ids = presentedDestinationIDs(*model);
    EXPECT_TRUE(ids.contains(std::string(SettingsHostModel::generalID)));
    // The background's pane comes from a candidate that loaded; neither badge extension is
    // loaded, so nothing of theirs is merged in.
    bool background = false;
    // Looks at the owner of each section rather than at the destination, since a section carries
    // its own extension id and could be merged into a page of another owner.
    for (const auto& shown : model->destinations()) {
        for (const auto& owned : shown.sections) {
            EXPECT_NE(owned.extensionID, "app.vorlane.windowcount");
            EXPECT_NE(owned.extensionID, "app.vorlane.notifications");
            background = background || owned.extensionID == "app.vorlane.material";
        }
    }
    EXPECT_TRUE(background);
}

// Two kinds of case: the table holds rows that stay, and the checks after it turn the gate off or
// move it to a gate context. The condition reads the gate's declared default; no stored value is
// involved.
TEST(SettingsSearchProbe, RowsAreWithdrawnOnlyByConditionsFailingAtDeclaredDefaults) {
    struct Case {
        std::string name;
        SettingsRow row;
        bool withdrawn;
    };
    const auto gateOn = toggle("gate", true);
    const auto gateOff = toggle("gate", false);
    const SettingsCondition opened("gate", {"true"});
    const std::vector<Case> cases = {
        {"no condition", toggle("plain", false), false},
        {"condition holding at the default", toggle("child", false, opened), false},
    };
    // The row under test is placed in the page next to the gate, because its condition names the
    // gate by key and is resolved among the rows of the destination it is given.
    for (const auto& c : cases) {
        EXPECT_EQ(isRowWithdrawn(c.row, destination({gateOn, c.row})), c.withdrawn) << c.name;
    }
    // With the gate's default false, its text is not among the accepted {"true"}, so the child is
    // withdrawn. The next two checks give page and gate context opposite defaults, so each result
    // shows which of them was consulted.
    const auto child = toggle("child", false, opened);
    EXPECT_TRUE(isRowWithdrawn(child, destination({gateOff, child})));
    // The gate context's defaults decide, not the destination's own sections.
    EXPECT_FALSE(isRowWithdrawn(child, destination({gateOff, child}, std::vector{gateOn})));
    EXPECT_TRUE(isRowWithdrawn(child, destination({gateOn, child}, std::vector{gateOff})));
}

TEST(SettingsSearchProbe, FirstAndLastPresentedRowsSkipWithdrawnOnes) {
    const SettingsCondition opened("gate", {"true"});
    // The gate is off by default, so both rows that depend on it are withdrawn. They sit at the
    // two ends on purpose: the search has to step inwards from each side, to "gate" at the front
    // and "middle" at the back.
    const auto page = destination({toggle("hiddenFirst", false, opened), toggle("gate", false),
                                   toggle("middle", false), toggle("hiddenLast", false, opened)});
    const auto first = firstPresentedRow(page);
    const auto last = lastPresentedRow(page);
    ASSERT_TRUE(first);
    ASSERT_TRUE(last);
    EXPECT_EQ(first->row.rowKey(), "gate");
    EXPECT_EQ(last->row.rowKey(), "middle");
    EXPECT_EQ(first->section.extensionID, "ext");

    // The gate row carries no condition of its own, so it stays presented although its false
    // default withdraws the child that depends on it.
    const auto allHidden = destination({toggle("gate", false), toggle("child", false, opened)});
    const auto onlyGate = firstPresentedRow(allHidden);
    ASSERT_TRUE(onlyGate);
    EXPECT_EQ(onlyGate->row.rowKey(), "gate");
    // A page whose one section has no rows gives no first or last row, so callers must test the
    // result before using it.
    EXPECT_FALSE(firstPresentedRow(destination({})));
    EXPECT_FALSE(lastPresentedRow(destination({})));
}

TEST(SettingsSearchProbe, ATargetMatchNeedsDestinationOwnerAndKey) {
    const auto page = destination({toggle("key", false)});
    const auto target = firstPresentedRow(page);
    ASSERT_TRUE(target);
    // The baseline agrees with the page and its row in every field the match needs: page id
    // "ext.page", owner "ext" and key "key". Each copy below changes exactly one of them, so a
    // match that ignored that field would fail for that copy alone.
    const SettingsSearchResult match{"ext.page",  "Page", std::nullopt, "Section",
                                     "Label key", "ext",  "key"};
    EXPECT_TRUE(matchesSearchTarget(match, page, *target));
    auto otherPage = match;
    otherPage.destinationID = "ext.other";
    auto otherOwner = match;
    otherOwner.extensionID = "other";
    auto otherKey = match;
    otherKey.rowKey = "other";
    for (const auto& result : {otherPage, otherOwner, otherKey}) {
        EXPECT_FALSE(matchesSearchTarget(result, page, *target)) << result.path();
    }
}

// The phrase is the first word of at least four letters plus the word after it. "what" is long
// enough, while "bar" and "top" are not.
TEST(SettingsSearchProbe, CaptionPhraseStartsAtTheFirstLongWordOfTheFirstLine) {
    struct Case {
        std::string caption;
        std::optional<std::string> phrase;
    };
    // In "On top of every window" the words "On", "top" and "of" are too short, so the phrase is
    // "every window". "Go to somewhere" gives none because its long word has no follower. The
    // double space after "Keeps" also gives none: the search does not move on to "spacing even".
    // Leading blank lines are skipped, and text after the first line that has words is not used.
    const std::vector<Case> cases = {
        {"Shows the bar on every screen.", "Shows the"},
        {"On top of every window", "every window"},
        {"A bar is on top", std::nullopt},
        {"It is what remains", "what remains"},
        {"Go to somewhere", std::nullopt},
        {"Keeps  spacing even", std::nullopt},
        {"\n\nFirst line here\nSecond longer line", "First line"},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(captionSearchPhrase(c.caption), c.phrase) << c.caption;
    }
}

} // namespace
} // namespace vorlane::probes
