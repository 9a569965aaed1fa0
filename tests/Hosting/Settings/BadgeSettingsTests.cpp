// The badge corner editor's model and placement edits, moving per-kind badge settings out of the
// chrome bag, and the Badges page.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Hosting/Settings/BadgeCornerSettingsRows.h"
#include "Hosting/Settings/BadgeSettingsBagMove.h"
#include "Hosting/Settings/BadgeSettingsPage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Corner = BadgeCorner;
using End = BadgeCorner::AxisEnd;
using Placements = BadgeCornerSettingsRows::Placements;

// The two ends are named in the order the corner is built with, and the four constants stand in
// the order of the model's wells: endEnd is wells[0], endStart wells[1], startEnd wells[2] and
// startStart wells[3]. Tests below index wells by these positions, so a change of that order
// breaks them.
const Corner endEnd{End::end, End::end};
const Corner endStart{End::end, End::start};
const Corner startEnd{End::start, End::end};
const Corner startStart{End::start, End::start};

// Makes a descriptor whose label follows from its kind ("count" gives "count label") and whose
// tint is fixed at 1, 0, 0, 1. By default the kind has a visibility row of its own; the page tests
// pass claimedBy for the other case.
BadgeKindDescriptor
kindOf(std::string kind, std::string extensionID,
       BadgeVisibilityDeclaration visibility = BadgeVisibilityDeclaration::ownRow()) {
    // The kind is copied rather than moved because the label two lines down still reads it. The
    // other two arguments are used once and can be moved.
    return BadgeKindDescriptor{kind,
                               std::move(extensionID),
                               kind + " label",
                               BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot}),
                               CodableColor{1, 0, 0, 1},
                               std::move(visibility)};
}

const BadgeKindDescriptor countKind = kindOf("count", "app.vorlane.windowcount");
const BadgeKindDescriptor notesKind = kindOf("notes", "app.vorlane.notifications");
const BadgeKindDescriptor otherKind = kindOf("other", "com.example.other");

// An empty placements map is a valid input. The four wells are still returned, each without an
// occupant, and the shelf keeps the order of the kinds passed in: notes before count, not sorted
// by name.
TEST(BadgeCornerSettingsTest, WithoutPlacementsEveryWellIsEmptyAndEveryKindOnTheShelf) {
    const auto model = BadgeCornerSettingsRows::model({notesKind, countKind}, {});
    EXPECT_EQ(model.wells, (std::vector<BadgeWellRow>{{endEnd, std::nullopt},
                                                      {endStart, std::nullopt},
                                                      {startEnd, std::nullopt},
                                                      {startStart, std::nullopt}}));
    EXPECT_EQ(model.shelf, (std::vector<BadgeKindDescriptor>{notesKind, countKind}));
}

TEST(BadgeCornerSettingsTest, TheLaterOfTwoKindsAtOneCornerHoldsItAndTheOtherGoesToTheShelf) {
    // Both count and notes claim startEnd, which is wells[2]. Notes comes after count in the kinds
    // list, so notes holds the well and count drops to the shelf, where it joins other, whose
    // placement is automatic.
    const Placements placements{{"count", BadgePlacement::placed(startEnd)},
                                {"notes", BadgePlacement::placed(startEnd)},
                                {"other", BadgePlacement::automatic()}};
    const auto model =
        BadgeCornerSettingsRows::model({countKind, notesKind, otherKind}, placements);
    EXPECT_EQ(model.wells[2], (BadgeWellRow{startEnd, notesKind}));
    EXPECT_EQ(model.wells[0].occupant, std::nullopt);
    EXPECT_EQ(model.shelf, (std::vector<BadgeKindDescriptor>{countKind, otherKind}));
}

// A kind that names its own corner shows in the well where the bar draws it while no corner is
// pinned: its own corner, or the next free one of the rotation when a pinned kind holds that.
TEST(BadgeCornerSettingsTest, AKindWithItsOwnCornerIsShownWhereTheBarSettlesIt) {
    // Copies are changed here so that the shared constants keep no corner of their own; the tests
    // that expect such kinds only on the shelf depend on that.
    auto count = countKind;
    count.corner = endStart;
    auto notes = notesKind;
    notes.corner = endStart;
    struct Case {
        std::string name;
        Placements placements;
        // An empty entry means the well shows no automatic kind. A pinned kind leaves its well's
        // entry empty too, since it is the occupant and not an automatic guest.
        std::vector<std::optional<std::string>> automatic; // per well, in rotation order
    };
    const auto kinds = std::vector<BadgeKindDescriptor>{count, notes, otherKind};
    // In the first case count takes its own endStart, wells[1], and notes, wanting the same
    // corner, moves on to wells[2]. In the second, other holds wells[1], so count moves to
    // wells[2] and notes to wells[3]. In the third, count is pinned at wells[3], which leaves
    // wells[1] free for notes.
    const std::vector<Case> cases{
        {"nothing pinned", {}, {std::nullopt, "count", "notes", std::nullopt}},
        {"the other kind pinned at count's corner",
         {{"other", BadgePlacement::placed(endStart)}},
         {std::nullopt, std::nullopt, "count", "notes"}},
        {"count pinned elsewhere",
         {{"count", BadgePlacement::placed(startStart)}},
         {std::nullopt, "notes", std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        const auto model = BadgeCornerSettingsRows::model(kinds, c.placements);
        std::vector<std::optional<std::string>> automatic;
        for (const auto& well : model.wells) {
            // Reduces each well to the name of its automatic kind, so a whole row of four can be
            // compared at once and a failure prints the names.
            automatic.push_back(well.automatic ? std::optional(well.automatic->kind)
                                               : std::nullopt);
            // A well is either pinned or filled automatically. Were both set, the editor would
            // have two kinds to show at one corner.
            if (well.automatic) {
                EXPECT_FALSE(well.occupant) << c.name;
            }
        }
        EXPECT_EQ(automatic, c.automatic) << c.name;
        // A kind the bar does not draw now shows in no well: the window count while the bar
        // shows its windows as dots.
        const auto hidden = BadgeCornerSettingsRows::model(
            kinds, c.placements,
            [](const BadgeKindDescriptor& kind) { return kind.kind != "count"; });
        for (const auto& well : hidden.wells) {
            EXPECT_FALSE(well.automatic && well.automatic->kind == "count") << c.name;
        }
        // The shelf still holds every kind that keeps no corner of its own.
        for (const auto& kind : model.shelf) {
            // No kind on the shelf may be pinned to a corner. The contains check has to come
            // first, because a kind without an entry, such as notes in each of these cases, has
            // nothing for at to return.
            EXPECT_FALSE(c.placements.contains(kind.kind) &&
                         c.placements.at(kind.kind).as<BadgePlacement::Placed>())
                << c.name;
        }
    }
}

// Both edits return a new map and leave the one passed in as it was, which is why the same start
// serves every expectation here.
TEST(BadgeCornerSettingsTest, PlacingDisplacesTheHolderAndClearingAddsAnAutomaticEntry) {
    const Placements start{{"count", BadgePlacement::placed(endEnd)},
                           {"other", BadgePlacement::placed(startStart)}};
    auto placed = BadgeCornerSettingsRows::placing("notes", endEnd, start);
    // Count held endEnd, so it is turned to automatic when notes arrives. Its entry stays in the
    // map rather than being erased, and other, at a different corner, is untouched.
    EXPECT_EQ(placed, (Placements{{"count", BadgePlacement::automatic()},
                                  {"notes", BadgePlacement::placed(endEnd)},
                                  {"other", BadgePlacement::placed(startStart)}}));
    // Placing a kind where it already sits must change nothing. If the step that displaces the
    // holder did not spare the kind itself, count would end up automatic.
    EXPECT_EQ(BadgeCornerSettingsRows::placing("count", endEnd, start), start);
    // Clearing a kind that has no entry still writes an explicit automatic one, so the result has
    // three entries where start had two.
    EXPECT_EQ(BadgeCornerSettingsRows::clearing("fresh", start),
              (Placements{{"count", BadgePlacement::placed(endEnd)},
                          {"other", BadgePlacement::placed(startStart)},
                          {"fresh", BadgePlacement::automatic()}}));
    EXPECT_EQ(BadgeCornerSettingsRows::clearing("count", start).at("count"),
              BadgePlacement::automatic());
}

// The corner comes from the argument, while the tint and the declared looks come from the
// descriptor; the text is the fixed "9".
TEST(BadgeCornerSettingsTest, ASampleBadgeShowsNineInTheKindsTint) {
    const auto badge = BadgeCornerSettingsRows::sampleBadge(countKind, startEnd);
    EXPECT_EQ(badge, CodableBadge(startEnd, true, "count",
                                  CodableBadge::Value::text("9", CodableColor{1, 0, 0, 1}),
                                  BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot})));
}

SettingsBag bagOf(std::map<std::string, SettingsValue> values) {
    SettingsBag bag;
    for (auto& [key, value] : values) {
        // The map was taken by value, so its values can be moved out. Its keys are const and are
        // copied.
        bag.values.emplace(key, std::move(value));
    }
    return bag;
}

// The chrome bag holds only "edge", which is no badge setting. The outcome then equals a default
// one, so the unchanged chrome bag is not handed back in it.
TEST(BadgeSettingsBagMoveTest, NothingToMoveGivesAnEmptyOutcome) {
    const auto outcome = BadgeSettingsBagMove::move(
        bagOf({{"edge", SettingsValue::text("bottom")}}),
        {{"app.vorlane.windowcount", bagOf({{"x", SettingsValue::boolean(true)}})}}, {countKind});
    EXPECT_TRUE(outcome.isEmpty());
    EXPECT_EQ(outcome, BadgeSettingsBagMoveOutcome{});
}

TEST(BadgeSettingsBagMoveTest, KindValuesMoveToTheirProducersWhoseOwnValuesWin) {
    // Four badge values sit beside "edge". Only badge-corner.count has no counterpart in its
    // producer's bag, so it is the only one whose value survives the move.
    const auto chrome = bagOf({{"edge", SettingsValue::text("bottom")},
                               {"badge-color.count", SettingsValue::text("1,0,0,1")},
                               {"badge-corner.count", SettingsValue::text("end-end")},
                               {"badge-color.notes", SettingsValue::text("0,0,1,1")},
                               {"badge-visible.notes", SettingsValue::boolean(false)}});
    const std::map<std::string, SettingsBag> producers{
        {"app.vorlane.windowcount", bagOf({{"badge-color.count", SettingsValue::text("own")},
                                           {"keep", SettingsValue::integer(3)}})},
        {"app.vorlane.notifications",
         bagOf({{"badge-color.notes", SettingsValue::text("own")},
                {"badge-visible.notes", SettingsValue::boolean(true)}})}};
    const auto outcome = BadgeSettingsBagMove::move(chrome, producers, {countKind, notesKind});
    EXPECT_FALSE(outcome.isEmpty());
    // Every badge key leaves the chrome bag, including the three whose values lost to the
    // producer's own. Only "edge" remains.
    EXPECT_EQ(outcome.chromeBag, bagOf({{"edge", SettingsValue::text("bottom")}}));
    // The notifications bag kept both its own values, so nothing was moved into it.
    EXPECT_EQ(outcome.producerBags,
              (std::map<std::string, SettingsBag>{
                  {"app.vorlane.windowcount",
                   bagOf({{"badge-color.count", SettingsValue::text("own")},
                          {"keep", SettingsValue::integer(3)},
                          {"badge-corner.count", SettingsValue::text("end-end")}})}}));
}

TEST(BadgeSettingsBagMoveTest, AProducerWithoutABagGetsOneOfTheMovedValues) {
    // The producers map is empty, so the bag for com.example.other is created from the kind's
    // extension ID. Both chrome values are moved, which leaves the chrome bag empty.
    const auto outcome =
        BadgeSettingsBagMove::move(bagOf({{"badge-look.other", SettingsValue::text("dot")},
                                          {"badge-visible.other", SettingsValue::boolean(false)}}),
                                   {}, {otherKind});
    EXPECT_EQ(outcome.chromeBag, SettingsBag{});
    EXPECT_EQ(outcome.producerBags,
              (std::map<std::string, SettingsBag>{
                  {"com.example.other",
                   bagOf({{"badge-look.other", SettingsValue::text("dot")},
                          {"badge-visible.other", SettingsValue::boolean(false)}})}}));
}

TEST(BadgeSettingsPageTest, NoKindsNoPage) {
    EXPECT_EQ(BadgeSettingsPage::page({}), std::nullopt);
}

TEST(BadgeSettingsPageTest, KindsWithoutOwnRowsGiveThreeSectionsCornersFirst) {
    // This kind's visibility hangs on the "show" setting of another extension, so it gets no
    // visibility row here.
    const auto claimed = kindOf("claimed", "com.example.claim",
                                BadgeVisibilityDeclaration::claimedBy(
                                    "com.example.host", SettingsCondition("show", {"true"})));
    const auto page = BadgeSettingsPage::page({claimed, countKind});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->id, "host.badges.settings");
    EXPECT_EQ(page->title, "Badges");
    // Count brings a row of its own, which adds the Visibility section in front of the other
    // three. The claimed kind, though passed first, adds nothing to that section.
    ASSERT_EQ(page->sections.size(), 4u);
    EXPECT_EQ(page->sections[0].title, "Visibility");
    EXPECT_EQ(page->sections[0].rows,
              std::vector<SettingsRow>{BadgeKindSettings::visibilityRow(countKind)});

    const auto onlyClaimed = BadgeSettingsPage::page({claimed});
    ASSERT_TRUE(onlyClaimed);
    // With no kind left that has its own row, Visibility is dropped instead of being shown empty,
    // and Corners moves up to index 0.
    ASSERT_EQ(onlyClaimed->sections.size(), 3u);
    EXPECT_EQ(onlyClaimed->sections[0].title, "Corners");
    const auto* wells = onlyClaimed->sections[0].rows.at(0).control<SettingsCustomViewKey>();
    ASSERT_NE(wells, nullptr);
    EXPECT_EQ(wells->key, "badgeCornerWells");
    EXPECT_EQ(wells->label, "Badge corners");
    EXPECT_TRUE(wells->carriesOwnLabel);
    // The corner is stored with the extension that produces the badge, com.example.claim, and not
    // with com.example.host, which only decides when it shows.
    EXPECT_EQ(wells->bindings,
              (std::vector<SettingsBinding>{{"badge-corner.claimed", "com.example.claim"}}));
}

// The window count is drawn only while the bar's "Multiple windows" shows the count: the wells'
// caption says where that is chosen, for that kind and no other.
TEST(BadgeSettingsPageTest, TheCornersSayWhereTheWindowCountIsSwitchedOn) {
    const auto windowCount =
        kindOf("window-count", "app.vorlane.windowcount",
               BadgeVisibilityDeclaration::claimedBy(
                   builtin::chrome, SettingsCondition("multiplicity-style", {"count"})));
    const auto otherClaim = kindOf("claimed", "com.example.claim",
                                   BadgeVisibilityDeclaration::claimedBy(
                                       "com.example.host", SettingsCondition("show", {"true"})));
    // Finds the Corners section by title because its index depends on whether a Visibility section
    // precedes it. Without a page the loop runs over an empty list and the result is an empty
    // string.
    const auto caption = [](const std::vector<BadgeKindDescriptor>& kinds) {
        const auto page = BadgeSettingsPage::page(kinds);
        for (const auto& section : page ? page->sections : std::vector<SettingsSection>{}) {
            if (section.title == "Corners") {
                return section.rows.at(0).control<SettingsCustomViewKey>()->caption.value_or("");
            }
        }
        return std::string();
    };
    // A claim by some other extension's setting adds no sentence; the caption stays the general
    // one.
    EXPECT_EQ(caption({otherClaim, notesKind}),
              "Assigns each badge to a corner of the item it marks.");
    // The added sentence quotes the descriptor's label, here "window-count label", so it follows a
    // renamed kind.
    EXPECT_EQ(caption({windowCount, otherClaim}),
              "Assigns each badge to a corner of the item it marks. \u201c" + windowCount.label +
                  "\u201d is drawn only while \u201cMultiple windows\u201d (Bar, Content) is "
                  "\u201cCount badge\u201d.");
}

TEST(BadgeSettingsPageTest, ContentAndSizeAreBarWideChoicesOfTheChromeBag) {
    const auto page = BadgeSettingsPage::page({countKind, notesKind});
    ASSERT_TRUE(page);
    const auto* wells = page->sections[1].rows.at(0).control<SettingsCustomViewKey>();
    ASSERT_NE(wells, nullptr);
    // One binding per kind, in the order of the kinds passed in, each naming the extension whose
    // bag keeps that corner.
    EXPECT_EQ(wells->bindings,
              (std::vector<SettingsBinding>{{"badge-corner.count", "app.vorlane.windowcount"},
                                            {"badge-corner.notes", "app.vorlane.notifications"}}));
    // The binding has a key and no extension ID, unlike the corner bindings above. Options list
    // the title first and the stored value second, so the default is "values-and-pictures" and not
    // its title.
    EXPECT_EQ(page->sections[2].rows,
              std::vector<SettingsRow>{SettingsRow::picker(SettingsPicker{
                  "Badge content",
                  {},
                  {{"Values and pictures", "values-and-pictures"}, {"Dots only", "dots-only"}},
                  "values-and-pictures",
                  "A dot shows that something is there without saying how much.",
                  std::nullopt,
                  SettingsBinding{"badge-content"}})});
    // The slider's steps are the other way round from the picker's options: stored value first,
    // title second. The default "medium" is therefore the first half of its step.
    EXPECT_EQ(page->sections[3].rows,
              std::vector<SettingsRow>{SettingsRow::slider(
                  SettingsSlider{"Size",
                                 {},
                                 {{"small", "Small"}, {"medium", "Medium"}, {"large", "Large"}},
                                 "medium",
                                 "Larger badges keep their number readable on small icons.",
                                 std::nullopt,
                                 SettingsBinding{"badge-size"}})});
}

} // namespace
} // namespace vorlane
