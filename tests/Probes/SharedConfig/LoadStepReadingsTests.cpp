// The load step check's own computations: which values it moves away from the file it loads
// (a chrome value only when it holds one other than its target; one Boolean flip per part that
// holds no moved field, never a step entry switch), how two value maps disagree, which parts
// moved values fall under, and how parts and step names are written.
#include "Probes/SharedConfig/LoadStepReadings.h"

#include <gtest/gtest.h>

#include <map>

namespace vorlane::probes::loadstep {
namespace {

const SettingsField loadStepIconSize{"app.vorlane.chrome", "icon-size"};
const SettingsField loadStepEndPad{"app.vorlane.chrome", "end-pad"};
const SettingsField loadStepEdge{"app.vorlane.chrome", "edge"};
const SettingsField loadStepShowBack{"app.vorlane.host", "barStepShowBack"};
const SettingsField loadStepLabels{"app.vorlane.chrome", "labels"};
const SettingsField loadStepBadges{"app.vorlane.badges", "show"};
const SettingsField loadStepBadgeCorner{"app.vorlane.badges", "corner"};
const SettingsField loadStepWindows{"app.vorlane.windowcount", "enabled"};

SettingReader loadStepReader(std::map<std::pair<std::string, std::string>, std::string> values) {
    return [values = std::move(values)](const SettingsField& field) -> std::optional<std::string> {
        const auto found = values.find({field.extensionID, field.key});
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
}

TEST(LoadStepReadings, PlansChromeValuesAwayFromTheirTargetsAndOneFlipPerUntouchedPart) {
    const std::vector<SharedConfigPart> parts = {
        // Holds a chrome value already moved: no flip, though it has a Boolean.
        {"size", "Size", std::nullopt, {loadStepIconSize, loadStepLabels}},
        // The step entry switch is never flipped; the next Boolean is.
        {"menu", "Menu", std::nullopt, {loadStepShowBack, loadStepWindows}},
        // A text value is passed over for the Boolean after it, and only one flip per part.
        {"badges", "Badges", std::nullopt, {loadStepBadgeCorner, loadStepBadges, loadStepEdge}},
    };
    const auto moves = plannedMoves(loadStepReader({
                                        {{"app.vorlane.chrome", "icon-size"}, "40"},
                                        // Already at its target: not moved.
                                        {{"app.vorlane.chrome", "end-pad"}, "7"},
                                        // cross-pad and the rest unset: not moved.
                                        {{"app.vorlane.chrome", "labels"}, "false"},
                                        {{"app.vorlane.host", "barStepShowBack"}, "true"},
                                        {{"app.vorlane.windowcount", "enabled"}, "true"},
                                        {{"app.vorlane.badges", "corner"}, "topLeading"},
                                        {{"app.vorlane.badges", "show"}, "false"},
                                        {{"app.vorlane.chrome", "edge"}, "true"},
                                    }),
                                    parts);
    const std::vector<PlannedMove> expected = {
        {loadStepIconSize, "40", "44"},
        {loadStepWindows, "true", "false"},
        {loadStepBadges, "false", "true"},
    };
    EXPECT_EQ(moves, expected);
    EXPECT_EQ(
        plannedMoveTexts(moves),
        (std::vector<std::string>{"icon-size 40->44", "enabled true->false", "show false->true"}));
}

TEST(LoadStepReadings, PlansNothingWhereNothingCanMove) {
    const std::vector<SharedConfigPart> parts = {
        {"menu", "Menu", std::nullopt, {loadStepShowBack}},
    };
    EXPECT_TRUE(plannedMoves(loadStepReader({{{"app.vorlane.chrome", "icon-size"}, "44"},
                                             {{"app.vorlane.host", "barStepShowBack"}, "true"}}),
                             parts)
                    .empty());
}

TEST(LoadStepReadings, DifferingValuesListEveryDisagreementSortedWithUnsetForAMissingSide) {
    const SettingsValueTexts a = {
        {loadStepIconSize, "40"}, {loadStepEndPad, "10"}, {loadStepBadges, "true"}};
    const SettingsValueTexts b = {
        {loadStepIconSize, "44"}, {loadStepEndPad, "10"}, {loadStepLabels, "false"}};
    EXPECT_EQ(differingValues(a, b),
              (std::vector<std::string>{"app.vorlane.badges/show: true vs unset",
                                        "app.vorlane.chrome/icon-size: 40 vs 44",
                                        "app.vorlane.chrome/labels: unset vs false"}));
    EXPECT_TRUE(differingValues(a, a).empty());
    // An empty text is a value, not an unset one.
    EXPECT_EQ(differingValues({{loadStepLabels, ""}}, {}),
              (std::vector<std::string>{"app.vorlane.chrome/labels:  vs unset"}));
}

TEST(LoadStepReadings, PartsAreNamedByCaptionInCatalogOrder) {
    const std::vector<SharedConfigPart> parts = {
        {"bar", "Bar", std::nullopt, {loadStepIconSize}},
        {"badges", "Badges", std::string("Items"), {loadStepBadges}},
        {"empty-parent", "Labels", std::string(), {loadStepLabels}},
    };
    EXPECT_EQ(touchedPartTitles({loadStepLabels, loadStepIconSize}, parts),
              (std::vector<std::string>{"Bar", "Labels"}));
    EXPECT_EQ(partCaptions({"badges", "nowhere", "empty-parent", "bar"}, parts),
              (std::vector<std::string>{"Items > Badges", "Labels", "Bar"}));
    const auto retitled = retitledParts(parts);
    EXPECT_EQ(partCaptions({"badges"}, retitled),
              (std::vector<std::string>{"Items > Renamed Badges"}));
    EXPECT_EQ(retitled[0].fields, parts[0].fields);
}

TEST(LoadStepReadings, StepNamesMatchOnlyWhenBothAbsentOrBothEqual) {
    struct Case {
        std::optional<std::string> a;
        std::optional<std::string> b;
        bool same;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, true},
        {std::string("Edge"), std::string("Edge"), true},
        {std::string("Edge"), std::nullopt, false},
        {std::nullopt, std::string("the file you loaded"), false},
        {std::string("Edge"), std::string("the file you loaded"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameStepName(c.a, c.b), c.same)
            << stepNameText(c.a) << " / " << stepNameText(c.b);
    }
    EXPECT_EQ(stepNameText(std::nullopt), "none");
}

TEST(LoadStepReadings, TheLastVersionOfAKindIsTheNewestOfIt) {
    std::vector<HistoryEntry> entries(3);
    entries[0].id = "A";
    entries[0].kind = HistoryEntryKind::imported;
    entries[1].id = "B";
    entries[1].kind = HistoryEntryKind::automatic;
    entries[2].id = "C";
    entries[2].kind = HistoryEntryKind::imported;
    EXPECT_EQ(lastOfKind(entries, HistoryEntryKind::imported)->id, "C");
    EXPECT_EQ(lastOfKind(entries, HistoryEntryKind::automatic)->id, "B");
    EXPECT_FALSE(lastOfKind({}, HistoryEntryKind::imported).has_value());
    EXPECT_TRUE(containsEvery("Loaded a preset: Bar, Items > Badges", {"Bar", "Items > Badges"}));
    EXPECT_FALSE(containsEvery("Loaded a preset: Bar", {"Bar", "Badges"}));
}

} // namespace
} // namespace vorlane::probes::loadstep
