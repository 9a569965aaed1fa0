// The decisions about a tower's children: their order, which items may open a tower, what a
// cell shows before its capture arrives, the keep-open region, and which opening owns the panel.
#include "Strategies/Towers/HoverTowerChildSort.h"
#include "Strategies/Towers/TowerColdOpenContent.h"
#include "Strategies/Towers/TowerEligibility.h"
#include "Strategies/Towers/TowerKeepOpenRegion.h"
#include "Strategies/Towers/TowerPanelOwnership.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Key = HoverTowerChildSort::Key;
using Indices = std::vector<std::size_t>;
constexpr auto ascending = HoverTowerOrderDirection::ascending;
constexpr auto descending = HoverTowerOrderDirection::descending;

// Matching is exact and case-sensitive, and an unknown token gives nullopt instead of falling back
// to a default order.
TEST(HoverTowerChildOrder, TokensReadExactly) {
    EXPECT_EQ(parseHoverTowerChildOrder("window-name"), HoverTowerChildOrder::windowName);
    EXPECT_EQ(parseHoverTowerChildOrder("app-name"), HoverTowerChildOrder::appName);
    EXPECT_EQ(parseHoverTowerChildOrder("Age"), std::nullopt);
    EXPECT_EQ(rawValue(HoverTowerChildOrder::none), "none");
    EXPECT_EQ(allHoverTowerChildOrders().size(), 4u);
    EXPECT_EQ(parseHoverTowerOrderDirection("descending"), descending);
    EXPECT_EQ(parseHoverTowerOrderDirection("down"), std::nullopt);
}

TEST(HoverTowerChildSort, NumbersSortByValueWithMissingOnesLastEitherWay) {
    // The result lists input positions in sorted order, not the rank of each key: ascending puts
    // position 2 (id 3) first, then 0 (id 7), then the missing one. Descending is not the reverse
    // of that, because the missing key stays last.
    const std::vector<Key> keys{Key::id(7), Key::id(std::nullopt), Key::id(3)};
    EXPECT_EQ(HoverTowerChildSort::sortedIndices(keys, ascending), (Indices{2, 0, 1}));
    EXPECT_EQ(HoverTowerChildSort::sortedIndices(keys, descending), (Indices{0, 2, 1}));

    // Numbers compare unsigned, across the whole 64-bit range.
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    // A signed comparison would read the two top values as -1 and -2 and put them before 0. The
    // descending order also keeps a missing id distinct from the largest one: treated as equal,
    // position 2 would come straight after position 0.
    const std::vector<Key> wide{Key::id(top), Key::id(0), Key::id(std::nullopt), Key::id(top - 1)};
    EXPECT_EQ(HoverTowerChildSort::sortedIndices(wide, ascending), (Indices{1, 3, 0, 2}));
    EXPECT_EQ(HoverTowerChildSort::sortedIndices(wide, descending), (Indices{0, 3, 1, 2}));
}

TEST(HoverTowerChildSort, NamesSortAsAFileManagerOrdersThem) {
    // Runs of digits compare as numbers, so 9 comes before 10; comparing character by character
    // would put "Report 10" first.
    EXPECT_EQ(HoverTowerChildSort::sortedIndices({Key::text("Report 10"), Key::text("Report 9")},
                                                 ascending),
              (Indices{1, 0}));
    EXPECT_EQ(HoverTowerChildSort::sortedIndices({Key::text("Report 10"), Key::text("Report 9")},
                                                 descending),
              (Indices{0, 1}));
    const std::vector<Key> names{Key::text("beta"), Key::text("Alpha"), Key::text("gamma"),
                                 Key::text("alpha")};
    // Letter case does not order: the two alphas tie and keep their input order.
    EXPECT_EQ(HoverTowerChildSort::sortedIndices(names, ascending), (Indices{1, 3, 0, 2}));
    // Flipping the finished ascending list would give 2, 0, 3, 1. The direction has to apply to
    // the comparison itself, so that the tied alphas stay as 1, 3.
    EXPECT_EQ(HoverTowerChildSort::sortedIndices(names, descending), (Indices{2, 0, 1, 3}));
}

TEST(HoverTowerChildSort, EqualKeysKeepTheirInputOrderInBothDirections) {
    const std::vector<Key> same(5, Key::id(4));
    EXPECT_EQ(HoverTowerChildSort::sortedIndices(same, ascending), (Indices{0, 1, 2, 3, 4}));
    EXPECT_EQ(HoverTowerChildSort::sortedIndices(same, descending), (Indices{0, 1, 2, 3, 4}));
    // Missing ids tie with each other, so they follow the same rule as equal values.
    const std::vector<Key> missing(3, Key::id(std::nullopt));
    EXPECT_EQ(HoverTowerChildSort::sortedIndices(missing, descending), (Indices{0, 1, 2}));
    EXPECT_TRUE(HoverTowerChildSort::sortedIndices({}, ascending).empty());
    // A run long enough to need several merge passes still ends stable.
    std::vector<Key> mixed;
    for (int i = 0; i < 37; ++i) {
        mixed.push_back(Key::id(static_cast<std::uint64_t>(i % 3)));
    }
    // Each key is its position modulo 3, so a returned index gives its key back and the check
    // needs no second list. Indices must rise strictly within one key, which also rules out
    // repeats.
    const Indices sorted = HoverTowerChildSort::sortedIndices(mixed, descending);
    // Stops the test on a wrong size, since the loop below would pass without checking anything on
    // an empty result.
    ASSERT_EQ(sorted.size(), 37u);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const auto previous = sorted[i - 1] % 3;
        const auto current = sorted[i] % 3;
        EXPECT_TRUE(previous > current || (previous == current && sorted[i - 1] < sorted[i]))
            << "at " << i;
    }
}

TEST(HoverTowerChildSort, KeysOfDifferentKindsCompareEqual) {
    // The text "b" ties with 1 and 1 ties with "a", yet "a" sorts before "b", so the ties don't
    // settle one order. The test asks only that three indices come back.
    EXPECT_EQ(
        HoverTowerChildSort::sortedIndices({Key::text("b"), Key::id(1), Key::text("a")}, ascending)
            .size(),
        3u);
    EXPECT_EQ(HoverTowerChildSort::sortedIndices({Key::id(2), Key::text("z")}, ascending),
              (Indices{0, 1}));
    // Equality is stricter than the sort's ties: keys of different kinds tie when sorting but are
    // not equal.
    EXPECT_EQ(Key::id(std::nullopt), Key::id(std::nullopt));
    EXPECT_NE(Key::id(1), Key::text("1"));
}

TEST(TowerEligibility, ExpandableItemsAndItemsWithAWindowVerbMayOpenATower) {
    // The first argument holds the item's own keys, the second the verbs that count. "expandable"
    // is enough even with no verbs; otherwise the two sets must share an entry.
    const TextSet verbs{"window.close", "window.minimize"};
    EXPECT_TRUE(TowerEligibility::isEligible({"expandable"}, {}));
    EXPECT_TRUE(TowerEligibility::isEligible({"activate", "window.minimize"}, verbs));
    EXPECT_FALSE(TowerEligibility::isEligible({"activate"}, verbs));
    EXPECT_FALSE(TowerEligibility::isEligible({}, {}));
    EXPECT_FALSE(TowerEligibility::isEligible({}, verbs));
    EXPECT_FALSE(TowerEligibility::isEligible({"Expandable"}, {}));
    // Keys compare as canonical text.
    EXPECT_TRUE(TowerEligibility::isEligible({"caf\xC3\xA9"}, {"cafe\xCC\x81"}));
}

TEST(TowerColdOpenContent, APictureWhenThereIsOneTheIconAfterTheGrace) {
    // Either of the first two flags gives the snapshot, whatever the third says. The third matters
    // when both are false, choosing the icon over bare chrome.
    EXPECT_EQ(TowerColdOpenContent::content(true, false, false), TowerCellContent::snapshot);
    EXPECT_EQ(TowerColdOpenContent::content(false, true, false), TowerCellContent::snapshot);
    EXPECT_EQ(TowerColdOpenContent::content(true, true, true), TowerCellContent::snapshot);
    EXPECT_EQ(TowerColdOpenContent::content(false, false, true), TowerCellContent::icon);
    EXPECT_EQ(TowerColdOpenContent::content(false, false, false), TowerCellContent::chromeOnly);
    // The remainder is 250 minus the elapsed time, floored at zero, so a late call never yields a
    // negative delay.
    EXPECT_EQ(TowerColdOpenContent::remainingGraceMilliseconds(0), 250);
    EXPECT_EQ(TowerColdOpenContent::remainingGraceMilliseconds(100), 150);
    EXPECT_EQ(TowerColdOpenContent::remainingGraceMilliseconds(250), 0);
    EXPECT_EQ(TowerColdOpenContent::remainingGraceMilliseconds(400), 0);
    EXPECT_EQ(
        TowerColdOpenContent::remainingGraceMilliseconds(std::numeric_limits<std::int64_t>::max()),
        0);
}

using platform::Point;
using platform::Rect;

TEST(TowerKeepOpenRegion, TheCorridorFillsTheGapBetweenItemAndPanel) {
    const Rect item{{0, 0}, {50, 50}};
    EXPECT_EQ(
        TowerKeepOpenRegion::corridor(item, Rect{{0, 60}, {200, 100}}, Orientation::horizontal),
        (Rect{{0, 50}, {200, 10}}));
    // The panel starts at 40, inside the item that ends at 50. The corridor's height becomes 0,
    // not -10, and it stays at the item's edge.
    EXPECT_EQ(
        TowerKeepOpenRegion::corridor(item, Rect{{0, 40}, {200, 100}}, Orientation::horizontal),
        (Rect{{0, 50}, {200, 0}}));
    // A tower below a top bar.
    EXPECT_EQ(TowerKeepOpenRegion::corridor(Rect{{100, 850}, {40, 25}}, Rect{{20, 600}, {300, 240}},
                                            Orientation::horizontal),
              (Rect{{20, 840}, {300, 10}}));
    // Beside a left bar and a right bar.
    EXPECT_EQ(TowerKeepOpenRegion::corridor(Rect{{0, 300}, {50, 50}}, Rect{{56, 200}, {200, 300}},
                                            Orientation::vertical),
              (Rect{{50, 200}, {6, 300}}));
    // Here the item begins at 300, before the panel's 320, so the corridor runs from 300 to 420.
    // Across the gap's direction it spans both rectangles, not just the panel.
    EXPECT_EQ(TowerKeepOpenRegion::corridor(Rect{{1390, 300}, {50, 50}},
                                            Rect{{1180, 320}, {200, 100}}, Orientation::vertical),
              (Rect{{1380, 300}, {10, 120}}));
}

TEST(TowerKeepOpenRegion, HoldsTheItemThePanelAndTheCorridorBetweenThem) {
    const Rect item{{100, 0}, {50, 50}};
    const Rect panel{{50, 60}, {200, 100}};
    const auto inside = [&](Point point) {
        return TowerKeepOpenRegion::contains(point, item, panel, Orientation::horizontal);
    };
    EXPECT_TRUE(inside({120, 20}));
    EXPECT_TRUE(inside({60, 100}));
    EXPECT_TRUE(inside({60, 55}));
    // The corridor covers x 50 to 250 and y 50 to 60. This point lies on its lower edge, which
    // counts as inside.
    EXPECT_TRUE(inside({240, 50}));
    // Beside the item and outside all three rectangles, though one box drawn around item and panel
    // would contain it.
    EXPECT_FALSE(inside({60, 20}));
    // Far edges are excluded: 250 is where the corridor ends, as 160 is where the panel ends in
    // the next check.
    EXPECT_FALSE(inside({250, 55}));
    EXPECT_FALSE(inside({120, 160}));
}

// The first argument is the generation asking to dismiss, the second the one that last showed the
// panel. A dismissal is refused when the second is set and greater, so swapping the arguments
// changes the answer.
TEST(TowerPanelOwnership, ALateOpeningLeavesANewerOpeningsPanelAlone) {
    // The opening of generation 1 finished late; generation 2 has shown the panel since.
    EXPECT_FALSE(TowerPanelOwnership::dismissalApplies(1, 2));
    // Generation 2 began but has not shown the panel: generation 1's panel still goes.
    EXPECT_TRUE(TowerPanelOwnership::dismissalApplies(1, 1));
    // The panel is hidden: nothing to take from anyone.
    EXPECT_TRUE(TowerPanelOwnership::dismissalApplies(1, std::nullopt));
    // The current opening, or a dismissal on behalf of the newest, always applies.
    EXPECT_TRUE(TowerPanelOwnership::dismissalApplies(5, 5));
    // Testing the generations for equality would fail here: 6 differs from 5, yet a newer opening
    // may take down an older one's panel.
    EXPECT_TRUE(TowerPanelOwnership::dismissalApplies(6, 5));
}

} // namespace
} // namespace vorlane
