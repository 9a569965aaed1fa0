// The bar's items sized under pressure, on values: the schedule of gaps, icons and labels over the
// length the bar may use with each step switched on and off, protected sections, walls and the
// hover lift, facing badges, folded items, the fallback sizing, and which measures the solve asks
// for.
#include "Engine/Layout/ItemSizeSolver.h"
#include "tests/Support/PressureScheduleCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorlane {
namespace {

using platform::Size;

// One item as the fake measures know it: an icon of the asked side with an optional label beside
// it, or a label alone (a picture that cannot be had).
struct FakeItem {
    std::string section = "primary";
    bool isProtected = false;
    bool isContainer = false;
    bool foldedAway = false;
    // The label's width beside the icon; 0 without a label.
    double label = 0;
    // Only the label draws it: it keeps the label when labels are dropped.
    bool labelOnly = false;
    // Cannot be measured.
    bool unmeasurable = false;
    // The badge overhang it brings to a facing pair.
    double badgeOverhang = 0;
    Size current{36, 36};
};

class FakeMeasures final : public SizingMeasures {
public:
    explicit FakeMeasures(std::vector<FakeItem> items) : items(std::move(items)) {}

    std::optional<Size> measure(std::size_t index, bool labelsDropped, double iconSide,
                                double pad) override {
        asked.emplace_back(index, labelsDropped, iconSide);
        (void)pad;
        const FakeItem& item = items[index];
        if (item.unmeasurable) {
            return std::nullopt;
        }
        if (item.labelOnly) {
            return Size{item.label, 20};
        }
        const bool keepsLabel = !labelsDropped && item.label > 0;
        return Size{iconSide + (keepsLabel ? item.label : 0), iconSide};
    }
    bool drawsBareIcon(std::size_t index, bool labelsDropped) override {
        const FakeItem& item = items[index];
        return !item.labelOnly && (item.label == 0 || labelsDropped);
    }
    bool drawsLabel(std::size_t index, bool labelsDropped) override {
        const FakeItem& item = items[index];
        return item.labelOnly || (item.label > 0 && !labelsDropped);
    }
    double facingBadgeFloor(std::size_t index, double, double) override {
        const double leading = items[index].badgeOverhang;
        const double trailing = items[index + 1].badgeOverhang;
        return leading > 0 && trailing > 0 ? leading + trailing : 0;
    }
    Size currentExtent(std::size_t index) override { return items[index].current; }

    std::vector<FakeItem> items;
    std::vector<std::tuple<std::size_t, bool, double>> asked;
};

std::vector<SizingItem> sizingItems(const std::vector<FakeItem>& items) {
    std::vector<SizingItem> sized;
    for (const auto& item : items) {
        sized.push_back(SizingItem{PairSide{item.section, item.isContainer, item.isProtected},
                                   item.foldedAway});
    }
    return sized;
}

// The default chrome: 36-point icons, a resting gap of 8 (2/9 of 36), walls of one pad, the
// default tightest gap modifier −3.375, every step on, the rise hover effect.
SizingSettings defaultSettings() {
    SizingSettings settings;
    settings.itemSize = 36;
    settings.gapModifier = 1;
    settings.wallMinimum = 1;
    settings.gapMinimum = -3.375;
    return settings;
}

std::vector<FakeItem> icons(int count, double label = 0) {
    std::vector<FakeItem> items(static_cast<std::size_t>(count));
    for (auto& item : items) {
        item.label = label;
    }
    return items;
}

SizingSolution solve(FakeMeasures& measures, const SizingSettings& settings, double available) {
    return ItemSizeSolver::solveBarSizing(sizingItems(measures.items), settings, measures,
                                          available);
}

using test_support::ScheduleCase;

class PressureScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(PressureScheduleTest, SettlesAtTheLargestScalarThatFits) {
    const ScheduleCase& c = GetParam();
    SizingSettings settings = defaultSettings();
    settings.tightenSpacing = c.tighten;
    settings.shrinkIcons = c.shrink;
    FakeMeasures measures(icons(10));
    const BarSizing sizing = solve(measures, settings, c.available).sizing;
    EXPECT_DOUBLE_EQ(sizing.scalar, c.scalar);
    EXPECT_NEAR(sizing.iconSide, c.iconSide, 1e-9);
    EXPECT_NEAR(sizing.gap, c.gap, 1e-9);
    EXPECT_EQ(sizing.restingIconSide, 36);
    EXPECT_FALSE(sizing.labelsDropped);
    ASSERT_EQ(sizing.drawnSizes.size(), 10u);
    for (const auto& size : sizing.drawnSizes) {
        EXPECT_NEAR(size.width, c.iconSide, 1e-9);
        EXPECT_NEAR(size.height, c.iconSide, 1e-9);
    }
    ASSERT_EQ(sizing.pairGaps.size(), 9u);
    for (const double gap : sizing.pairGaps) {
        EXPECT_NEAR(gap, c.gap, 1e-9);
    }
    EXPECT_EQ(ItemSizeSolver::totalMain(sizing, Axis::row) <= c.available + 1e-9, c.fits);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PressureScheduleTest,
                         ::testing::ValuesIn(test_support::pressureScheduleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemSizeSolver, AnEmptyBarSettlesAtRestAndFitsAnyLength) {
    FakeMeasures measures({});
    const SizingSolution solution = solve(measures, defaultSettings(), 0);
    EXPECT_EQ(solution.sizing.scalar, 1);
    EXPECT_TRUE(solution.sizing.drawnSizes.empty());
    EXPECT_TRUE(solution.sizing.pairGaps.empty());
}

TEST(ItemSizeSolver, LabelsDropOnlyWhenTheBarDoesNotFitWithThem) {
    SizingSettings settings = defaultSettings();
    settings.showsItemLabels = true;
    FakeMeasures measures(icons(10, 80));
    const BarSizing roomy = solve(measures, settings, 2000).sizing;
    EXPECT_FALSE(roomy.labelsDropped);
    EXPECT_EQ(roomy.scalar, 1);
    EXPECT_EQ(roomy.drawnSizes[0].width, 116);

    const BarSizing tight = solve(measures, settings, 400).sizing;
    EXPECT_TRUE(tight.labelsDropped);
    EXPECT_DOUBLE_EQ(tight.scalar, 0.875);
    EXPECT_NEAR(tight.drawnSizes[0].width, 36, 1e-9);

    // Dropped and still too long: the dropped sizing is answered, condensed.
    const BarSizing overflowing = solve(measures, settings, 50).sizing;
    EXPECT_TRUE(overflowing.labelsDropped);
    EXPECT_EQ(overflowing.scalar, 0);
    EXPECT_NEAR(overflowing.iconSide, 18, 1e-9);
    EXPECT_GT(ItemSizeSolver::totalMain(overflowing, Axis::row), 50);

    // Without the step, or without labels shown, labels are never dropped.
    settings.removeLabels = false;
    EXPECT_FALSE(solve(measures, settings, 50).sizing.labelsDropped);
    settings.removeLabels = true;
    settings.showsItemLabels = false;
    EXPECT_FALSE(solve(measures, settings, 50).sizing.labelsDropped);
}

TEST(ItemSizeSolver, AnItemDrawnOnlyByItsLabelKeepsItsWidthWhenTheOthersDropTheirs) {
    SizingSettings settings = defaultSettings();
    settings.showsItemLabels = true;
    std::vector<FakeItem> items = icons(9, 80);
    FakeItem note;
    note.label = 40;
    note.labelOnly = true;
    items.push_back(note);
    FakeMeasures measures(items);
    const BarSizing sizing = solve(measures, settings, 400).sizing;
    EXPECT_TRUE(sizing.labelsDropped);
    EXPECT_NEAR(sizing.drawnSizes[0].width, 36, 1e-9);
    EXPECT_EQ(sizing.drawnSizes[9].width, 40);
}

// A crowded bar with labels shown, and what it must come to.
struct CrowdCase {
    const char* name;
    std::vector<FakeItem> items;
    double available;
    bool labelsDropped;
    // Some neighbours overlap.
    bool overlaps;
};

std::vector<FakeItem> withLabelOnlyItem(std::vector<FakeItem> items, std::size_t at, double width) {
    FakeItem note;
    note.label = width;
    note.labelOnly = true;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), note);
    return items;
}

std::vector<FakeItem> labelledAtTheEnds(int bare) {
    std::vector<FakeItem> items = icons(bare);
    items.insert(items.begin(), icons(1, 80).front());
    items.push_back(icons(1, 80).front());
    return items;
}

std::vector<FakeItem> withLongLabel(std::vector<FakeItem> items, double label) {
    items.push_back(icons(1, label).front());
    return items;
}

std::vector<CrowdCase> crowdCases() {
    return {
        // 3 × 36 + 636 and four gaps of 8: the long label is laid out whole.
        {"ALongLabelWithRoomIsKeptWhole", withLongLabel(icons(3), 600), 800, false, false},
        // With their labels and their icons at half size ten items need 980 points even with no
        // gaps; overlapped they would fit 900. Without their labels they fit at rest.
        {"LabelsThatFitOnlyOverlappedGo", icons(10, 80), 900, true, false},
        // Eight half-size icons overlapping each other and the long label beside them take
        // 667.5; laid under the last icon the label would fit 660.
        {"ALongLabelThatFitsOnlyOverlappedGoes", withLongLabel(icons(8), 600), 660, true, false},
        // Two labels and six bare icons: 448 at rest; the bare icons overlap each other, never a
        // label.
        {"BareIconsBetweenLabelsOverlapEachOther", labelledAtTheEnds(6), 400, false, true},
        {"CrowdedIconsOverlapByThreeQuartersAtMost", icons(40), 600, false, true},
        // A label 10 points wide among crowded icons: overlapped on both sides it would vanish.
        {"ANarrowLabelAmongCrowdedIconsStaysInSight", withLabelOnlyItem(icons(20), 10, 10), 400,
         false, true},
    };
}

class CrowdTest : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(CrowdTest, NoLabelLiesUnderANeighbourAndNoItemIsHidden) {
    const CrowdCase& c = GetParam();
    SizingSettings settings = defaultSettings();
    settings.showsItemLabels = true;
    FakeMeasures measures(c.items);
    const BarSizing sizing = solve(measures, settings, c.available).sizing;
    EXPECT_EQ(sizing.labelsDropped, c.labelsDropped);
    EXPECT_LE(ItemSizeSolver::totalMain(sizing, Axis::row), c.available + 1e-9);
    ASSERT_EQ(sizing.drawnSizes.size(), c.items.size());
    ASSERT_EQ(sizing.pairGaps.size() + 1, c.items.size());
    // Every item drawn whole: its icon and, while labels are kept, its label's whole width.
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const bool labelled = measures.drawsLabel(i, sizing.labelsDropped);
        const double label = labelled ? c.items[i].label : 0;
        const double icon = c.items[i].labelOnly ? 0 : sizing.iconSide;
        EXPECT_NEAR(sizing.drawnSizes[i].width, icon + label, 1e-9) << "item " << i;
    }
    bool overlaps = false;
    for (std::size_t i = 0; i + 1 < c.items.size(); ++i) {
        const double overlap = std::max(-sizing.pairGaps[i], 0.0);
        overlaps = overlaps || overlap > 0;
        EXPECT_LE(overlap, sizing.iconSide * 3 / 4 + 1e-9) << "pair " << i;
        // Each neighbour leaves some of the other in sight...
        EXPECT_LT(overlap, sizing.drawnSizes[i].width) << "pair " << i;
        EXPECT_LT(overlap, sizing.drawnSizes[i + 1].width) << "pair " << i;
        // ... and a label is never laid under the next item, nor the next item under it.
        if (measures.drawsLabel(i, sizing.labelsDropped) ||
            measures.drawsLabel(i + 1, sizing.labelsDropped)) {
            EXPECT_EQ(overlap, 0) << "pair " << i;
        }
    }
    EXPECT_EQ(overlaps, c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdTest, ::testing::ValuesIn(crowdCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemSizeSolver, ProtectedItemsKeepTheirSizeAndTheirGapsFreeze) {
    std::vector<FakeItem> items = icons(10);
    for (int i = 0; i < 3; ++i) {
        items[static_cast<std::size_t>(i)].section = "launchers";
        items[static_cast<std::size_t>(i)].isProtected = true;
    }
    FakeMeasures measures(items);
    // At 0.375: launchers 3 × 36 with frozen gaps 2 × 7, a wall of 7, seven icons of 31.5 with
    // six gaps of −23.625: 207.75.
    const BarSizing sizing = solve(measures, defaultSettings(), 210).sizing;
    EXPECT_DOUBLE_EQ(sizing.scalar, 0.375);
    EXPECT_NEAR(sizing.iconSide, 31.5, 1e-9);
    EXPECT_EQ(sizing.drawnSizes[0].width, 36);
    EXPECT_EQ(sizing.drawnSizes[2].width, 36);
    EXPECT_NEAR(sizing.drawnSizes[3].width, 31.5, 1e-9);
    EXPECT_NEAR(sizing.pairGaps[0], 7, 1e-9);
    EXPECT_NEAR(sizing.pairGaps[1], 7, 1e-9);
    EXPECT_NEAR(sizing.pairGaps[2], 7, 1e-9);
    EXPECT_NEAR(sizing.pairGaps[3], -23.625, 1e-9);
    // A protected item is measured at its resting side only.
    for (const auto& [index, dropped, side] : measures.asked) {
        if (index < 3) {
            EXPECT_EQ(side, 36);
        }
    }

    const auto sized = sizingItems(items);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(sized, 0), PairGapKind::frozen);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(sized, 2), PairGapKind::wall);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(sized, 3), PairGapKind::travelling);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(sized, 9), PairGapKind::wall);
}

TEST(ItemSizeSolver, AWallBetweenSectionsGivesUpTheHoverLiftOfBareIcons) {
    SizingSettings settings = defaultSettings();
    settings.gapModifier = 0;
    std::vector<FakeItem> items = icons(2);
    items[0].section = "launchers";
    FakeMeasures measures(items);
    // Under the rise effect nothing reserves room: the wall is the pad, 8.
    const SizingSolution rise = solve(measures, settings, 1000);
    EXPECT_NEAR(rise.sizing.pairGaps[0], 8, 1e-9);
    EXPECT_EQ(rise.hoverReserve, (std::vector<bool>{false, false}));
    // Under the standard effect both bare icons lift by a tenth of 36: 8 − 2 × 3.6.
    settings.standardHover = true;
    const SizingSolution standard = solve(measures, settings, 1000);
    EXPECT_NEAR(standard.sizing.pairGaps[0], 0.8, 1e-9);
    EXPECT_EQ(standard.hoverReserve, (std::vector<bool>{true, true}));
}

TEST(ItemSizeSolver, AContainerStandsBehindWallsThatNeverTighten) {
    // Three travelling icons fit 100 points once their gaps overlap, at 0.75.
    FakeMeasures plain(icons(3));
    const BarSizing travelling = solve(plain, defaultSettings(), 100).sizing;
    EXPECT_DOUBLE_EQ(travelling.scalar, 0.75);
    EXPECT_NEAR(travelling.pairGaps[0], -9.5, 1e-9);
    // With a container between them both gaps are walls of one pad: only shrinking icons help,
    // to 27 points with walls of 6 at 0.25.
    std::vector<FakeItem> items = icons(3);
    items[1].isContainer = true;
    FakeMeasures walled(items);
    const BarSizing sizing = solve(walled, defaultSettings(), 100).sizing;
    EXPECT_DOUBLE_EQ(sizing.scalar, 0.25);
    EXPECT_NEAR(sizing.iconSide, 27, 1e-9);
    ASSERT_EQ(sizing.pairGaps.size(), 2u);
    EXPECT_NEAR(sizing.pairGaps[0], 6, 1e-9);
    EXPECT_NEAR(sizing.pairGaps[1], 6, 1e-9);
}

TEST(ItemSizeSolver, FoldedItemsTakeNoRoomAndNoGap) {
    std::vector<FakeItem> items = icons(5);
    items[3].foldedAway = true;
    items[4].foldedAway = true;
    FakeMeasures measures(items);
    const BarSizing sizing = solve(measures, defaultSettings(), 1000).sizing;
    EXPECT_EQ(sizing.drawnSizes[3], (Size{0, 0}));
    EXPECT_EQ(sizing.drawnSizes[4], (Size{0, 0}));
    EXPECT_EQ(sizing.pairGaps, (std::vector<double>{8, 8, 0, 0}));
    // Three icons and two gaps fit exactly at rest.
    EXPECT_EQ(solve(measures, defaultSettings(), 3 * 36 + 2 * 8).sizing.scalar, 1);
    for (const auto& [index, dropped, side] : measures.asked) {
        EXPECT_LT(index, 3u);
    }
}

TEST(ItemSizeSolver, FacingBadgesWidenTheGapAndASingleOneDoesNot) {
    SizingSettings settings = defaultSettings();
    settings.gapModifier = 0.125;
    std::vector<FakeItem> items = icons(3);
    items[0].badgeOverhang = 6;
    items[1].badgeOverhang = 5;
    FakeMeasures measures(items);
    const BarSizing sizing = solve(measures, settings, 1000).sizing;
    EXPECT_NEAR(sizing.pairGaps[0], 11, 1e-9);
    // Item 1's badge faces item 2, which has none: the resting gap of 1 stays.
    EXPECT_NEAR(sizing.pairGaps[1], 1, 1e-9);
}

TEST(ItemSizeSolver, AnItemThatCannotBeMeasuredFallsBackToTheRestingSizing) {
    std::vector<FakeItem> items = icons(4);
    items[3].unmeasurable = true;
    items[3].current = {50, 30};
    FakeMeasures measures(items);
    const SizingSolution solution = solve(measures, defaultSettings(), 20);
    const BarSizing& sizing = solution.sizing;
    EXPECT_EQ(sizing.scalar, 1);
    EXPECT_EQ(sizing.iconSide, 36);
    EXPECT_EQ(sizing.gap, 8);
    EXPECT_EQ(sizing.drawnSizes, (std::vector<Size>{{36, 36}, {36, 36}, {36, 36}, {50, 30}}));
    EXPECT_EQ(sizing.pairGaps, (std::vector<double>(3, 8)));
    EXPECT_FALSE(sizing.labelsDropped);
    EXPECT_FALSE(solution.hoverReserve);
}

// Measuring costs the caller a lowering: a bar that fits at rest is measured at its resting side
// alone and only with its labels, and only a bar that does not fit above the boundary is measured
// at the shrunk sides.
TEST(ItemSizeSolver, AsksOnlyForTheMeasuresItNeeds) {
    SizingSettings settings = defaultSettings();
    settings.showsItemLabels = true;
    FakeMeasures roomy(icons(3, 10));
    solve(roomy, settings, 1000);
    for (const auto& [index, dropped, side] : roomy.asked) {
        EXPECT_FALSE(dropped);
        EXPECT_EQ(side, 36);
    }

    settings.showsItemLabels = false;
    FakeMeasures crowded(icons(10));
    solve(crowded, settings, 120);
    for (const auto& [index, dropped, side] : crowded.asked) {
        EXPECT_EQ(side, 36);
    }
    FakeMeasures overflowing(icons(10));
    solve(overflowing, settings, 100);
    bool shrunk = false;
    for (const auto& [index, dropped, side] : overflowing.asked) {
        shrunk = shrunk || side < 36;
    }
    EXPECT_TRUE(shrunk);
}

TEST(ItemSizeSolver, AColumnSumsHeights) {
    SizingSettings settings = defaultSettings();
    settings.axis = Axis::column;
    std::vector<FakeItem> items = icons(2, 100);
    settings.showsItemLabels = true;
    FakeMeasures measures(items);
    // Wide items with labels still stand 36 high: a column of two fits in 80 points at rest.
    const BarSizing sizing = solve(measures, settings, 80).sizing;
    EXPECT_EQ(sizing.scalar, 1);
    EXPECT_FALSE(sizing.labelsDropped);
}

} // namespace
} // namespace vorlane
