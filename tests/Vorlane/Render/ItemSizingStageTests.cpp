// The bar's items sized under pressure: the schedule of gaps, icons and labels over the length
// the bar may use, with each step switched on and off, protected sections, the fallback sizing
// and the views taking the sizing.
#include "Vorlane/Render/ItemSizingStage.h"

#include "Vorlane/Render/SettledLayoutSolver.h"
#include "tests/Support/PressureScheduleCases.h"
#include "tests/Vorlane/Render/SizingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using sizing_test_support::SizingFixture;

const std::string overlapStep(OverlapCompactionStrategy::strategyID);
const std::string shrinkStep(ShrinkIconsCompactionStrategy::strategyID);
const std::string labelsStep(RemoveLabelsCompactionStrategy::strategyID);

class ItemSizingStageTest : public SizingFixture {};

// The schedule's cases (the whole schedule is tested on values with the solve itself): the stage
// measures the icons at every side the solve asks for and hands it the host's compaction steps.
using test_support::ScheduleCase;

class PressureScheduleTest : public ItemSizingStageTest,
                             public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(PressureScheduleTest, TheStageSolvesWithTheHostsStepsOverTheMeasuredIcons) {
    const ScheduleCase& c = GetParam();
    setStep(overlapStep, c.tighten);
    setStep(shrinkStep, c.shrink);
    showIcons(10);
    const BarSizing sizing = solve(c.available);
    EXPECT_DOUBLE_EQ(sizing.scalar, c.scalar);
    EXPECT_NEAR(sizing.iconSide, c.iconSide, 1e-9);
    EXPECT_NEAR(sizing.gap, c.gap, 1e-9);
    ASSERT_EQ(sizing.drawnSizes.size(), 10u);
    EXPECT_NEAR(sizing.drawnSizes[4].width, c.iconSide, 1e-9);
    EXPECT_EQ(CompactionUnderPressure::sizingLine(*coordinator, sizing, c.available)
                  .ends_with(c.fits ? ">fit" : ">condensed"),
              true);
}

INSTANTIATE_TEST_SUITE_P(Steps, PressureScheduleTest,
                         ::testing::ValuesIn(test_support::pressureScheduleCases(
                             {"IconsShrinkBelowTheBoundary", "MostCompressedStillOverflows",
                              "ShrinkOnlyKeepsProportionalGaps", "TightenOnly",
                              "NeitherStepAnswersScalarZeroAtRest"})),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemSizingStageTest, AnEmptyBarSettlesAtRestAndFitsAnyLength) {
    showIcons(0);
    const BarSizing sizing = solve(0);
    EXPECT_EQ(sizing.scalar, 1);
    EXPECT_TRUE(sizing.drawnSizes.empty());
    EXPECT_TRUE(sizing.pairGaps.empty());
    // A sizing that overlapped went before.
    BarSizing overlapping = sizing;
    overlapping.pairGaps = {-4};
    ItemSizingStage(*coordinator).applyBarSizing(overlapping);
    ASSERT_TRUE(coordinator->sizingOutcome().barOverlapActive());
    ItemSizingStage(*coordinator).applyBarSizing(sizing);
    EXPECT_FALSE(coordinator->sizingOutcome().barOverlapActive());
}

TEST_F(ItemSizingStageTest, ATighterGapMinimumLetsTheBarSettleHigher) {
    showIcons(10);
    // The stored minimum is clamped to the chrome's band: −3.5 at the lowest.
    setSetting("app.vorlane.compaction", "gap-minimum", "-10");
    EXPECT_NEAR(solve(120).gap, 36 * 2.0 / 9.0 * -3.5, 1e-9);
    // A minimum of 0 never overlaps: the gaps close to 0 at 0.5, and icons shrink below it.
    setSetting("app.vorlane.compaction", "gap-minimum", "0");
    const BarSizing sizing = solve(360);
    EXPECT_DOUBLE_EQ(sizing.scalar, 0.5);
    EXPECT_NEAR(sizing.gap, 0, 1e-9);
    // An unreadable text takes the default.
    setSetting("app.vorlane.compaction", "gap-minimum", " 1");
    EXPECT_NEAR(solve(120).gap, -27, 1e-9);
}

TEST_F(ItemSizingStageTest, LabelsDropOnlyWhenTheBarDoesNotFitWithThem) {
    chromeStrategy->config.showsItemLabels = true;
    showIcons(10, "Abcdefgh");
    // With its label an item is at least the label's 80 points wide.
    const BarSizing roomy = solve(2000);
    EXPECT_FALSE(roomy.labelsDropped);
    EXPECT_EQ(roomy.scalar, 1);
    EXPECT_GE(roomy.drawnSizes[0].width, 80);

    const BarSizing tight = solve(400);
    EXPECT_TRUE(tight.labelsDropped);
    EXPECT_DOUBLE_EQ(tight.scalar, 0.875);
    EXPECT_NEAR(tight.drawnSizes[0].width, 36, 1e-9);
    EXPECT_EQ(CompactionUnderPressure::sizingLine(*coordinator, tight, 400),
              "SIZE:scalar=0.875>icon=36>gap=-0.8>labels=dropped>fit");

    // Dropped and still too long: the dropped sizing is answered, condensed.
    const BarSizing overflowing = solve(50);
    EXPECT_TRUE(overflowing.labelsDropped);
    EXPECT_EQ(overflowing.scalar, 0);
    EXPECT_EQ(CompactionUnderPressure::sizingLine(*coordinator, overflowing, 50),
              "SIZE:scalar=0.000>icon=18>gap=-13.5>labels=dropped>condensed");
}

// Ten items with their labels need 1040 points with their icons at half size and no gaps; laid
// over each other's labels they would fit 950. The labels go instead, and where they cannot,
// the items still never overlap a label.
TEST_F(ItemSizingStageTest, LabelsThatFitOnlyUnderTheirNeighboursGoAndAreNeverOverlapped) {
    chromeStrategy->config.showsItemLabels = true;
    showIcons(10, "Abcdefgh");
    const BarSizing dropped = solve(950);
    EXPECT_TRUE(dropped.labelsDropped);
    EXPECT_EQ(dropped.scalar, 1);

    setStep(labelsStep, false);
    const BarSizing kept = solve(950);
    EXPECT_FALSE(kept.labelsDropped);
    EXPECT_EQ(kept.scalar, 0);
    ASSERT_EQ(kept.pairGaps.size(), 9u);
    for (const double gap : kept.pairGaps) {
        EXPECT_GE(gap, 0);
    }
}

// One solve measures each item with its label and without it at the same shrunk sides: the
// sizes kept for one label mode never answer for the other.
TEST_F(ItemSizingStageTest, AShrunkItemWithoutItsLabelIsMeasuredWithoutIt) {
    chromeStrategy->config.showsItemLabels = true;
    setStep(shrinkStep, true);
    showIcons(10, "Abcdefgh");
    const BarSizing sizing = solve(100);
    ASSERT_TRUE(sizing.labelsDropped);
    ASSERT_LT(sizing.iconSide, chromeStrategy->config.itemSize);
    ASSERT_EQ(sizing.drawnSizes.size(), 10u);
    for (const auto& size : sizing.drawnSizes) {
        EXPECT_NEAR(size.width, sizing.iconSide, 1e-9);
    }
}

TEST_F(ItemSizingStageTest, WithHideLabelsOffLabelsAreNeverDropped) {
    chromeStrategy->config.showsItemLabels = true;
    setStep(labelsStep, false);
    showIcons(10, "Abcdefgh");
    const BarSizing sizing = solve(50);
    EXPECT_FALSE(sizing.labelsDropped);
    EXPECT_EQ(sizing.scalar, 0);
    EXPECT_GE(sizing.drawnSizes[0].width, 80);
}

// A crowded bar whose labels stay: every item is measured at each shrunk icon side the solve
// samples, and those sizes are kept from one pass to the next.
class ShrunkSizesTest : public ItemSizingStageTest {
protected:
    void SetUp() override {
        ItemSizingStageTest::SetUp();
        chromeStrategy->config.showsItemLabels = true;
        setStep(labelsStep, false);
    }

    // Ten labelled items, the fourth with its own title.
    void showTitled(const std::string& fourth) {
        std::vector<SourceItem> items;
        for (int i = 0; i < 10; ++i) {
            items.push_back(icon(i, "primary", i == 3 ? fourth : std::string("Abcdefgh")));
        }
        show(std::move(items));
    }
};

TEST_F(ShrunkSizesTest, ASecondSolveOverTheSameItemsMeasuresNoLeafAgain) {
    showTitled("Abcdefgh");
    const BarSizing first = solve(50);
    ASSERT_LT(first.iconSide, chromeStrategy->config.itemSize);
    const auto measured = measure->count();
    const BarSizing second = solve(50);
    EXPECT_EQ(measure->count(), measured);
    EXPECT_EQ(second.drawnSizes, first.drawnSizes);
}

TEST_F(ShrunkSizesTest, AKeptSizeIsDroppedWhenItsItemsBoxChanges) {
    showTitled("Abcdefgh");
    const BarSizing before = solve(50);
    ASSERT_FALSE(before.labelsDropped);
    ASSERT_LT(before.iconSide, chromeStrategy->config.itemSize);
    ASSERT_EQ(before.drawnSizes.size(), 10u);
    EXPECT_EQ(before.drawnSizes[3].width, before.drawnSizes[4].width);

    // Eight more characters of ten points each: only the fourth item is measured again.
    showTitled("Abcdefgh12345678");
    const auto measured = measure->count();
    const BarSizing after = solve(50);
    ASSERT_EQ(after.drawnSizes.size(), 10u);
    EXPECT_EQ(after.iconSide, before.iconSide);
    EXPECT_DOUBLE_EQ(after.drawnSizes[3].width, before.drawnSizes[3].width + 80);
    EXPECT_EQ(after.drawnSizes[4], before.drawnSizes[4]);
    EXPECT_GT(measure->count(), measured);

    // And back: the size of the first title, measured again rather than kept from the second.
    showTitled("Abcdefgh");
    EXPECT_EQ(solve(50).drawnSizes, before.drawnSizes);
}

// The bar's stages keep each item's samples from pass to pass with the box it lowered to: whatever
// changed between two passes, the second pass solves as a solve that keeps nothing does, and the
// views show the icon side it settled at.
class KeptSamplesTest;

struct KeptSamplesCase {
    const char* name;
    std::function<void(KeptSamplesTest&)> change;
};

class KeptSamplesTest : public ShrunkSizesTest,
                        public ::testing::WithParamInterface<KeptSamplesCase> {
public:
    // Ten labelled items, the one at `longer` (if any) with a longer title, and one more at the
    // front when `joined`.
    void pass(std::optional<int> longer, bool joined = false) {
        std::vector<SourceItem> items;
        if (joined) {
            items.push_back(icon(99, "primary", std::string("Abcd")));
        }
        for (int i = 0; i < 10; ++i) {
            items.push_back(
                icon(i, "primary", std::string(i == longer ? "Abcdefgh12345678" : "Abcdefgh")));
        }
        show(std::move(items));
    }
    // The length the items may use (the screen's less the insets and end pads).
    void setAvailable(double length) {
        sizingHost->metrics.visibleFrame.size.width = length + 2 * 10;
    }
    void setItemSize(double side) { chromeStrategy->config.itemSize = side; }
    // The next pass gives every view its resting box again.
    void hostImagesArrive() { coordinator->noteHostImagesChanged(); }
};

TEST_P(KeptSamplesTest, ThePassAfterAChangeSolvesAsAFreshSolve) {
    // The labels stay, so the icons shrink: at rest with the tightest gaps the ten items take
    // 917 points, with the smallest icons 858.5.
    setAvailable(880);
    chrome->answersNewFrame = false;
    pass(std::nullopt);
    ASSERT_TRUE(stages->lastSolved);
    ASSERT_LT(stages->lastSolved->iconSide, chromeStrategy->config.itemSize);
    ASSERT_GT(stages->bar.keptSamples().keptItems(), 0u);

    GetParam().change(*this);
    ASSERT_TRUE(stages->lastSolved);
    const BarSizing passed = *stages->lastSolved;
    EXPECT_EQ(passed, solve(stages->lastAvailable));
    const auto settled = coordinator->sizingOutcome().settledIconSide();
    ASSERT_TRUE(settled);
    for (std::size_t i = 0; i < coordinator->itemViews().size(); ++i) {
        const auto& box = coordinator->itemViews()[i]->resolvedBox();
        ASSERT_TRUE(box);
        const auto leaves = flattenedLeaves(box->box);
        ASSERT_FALSE(leaves.empty());
        ASSERT_TRUE(leaves[0].as<Leaf::Image>());
        const auto side = leaves[0].as<Leaf::Image>()->size;
        if (*settled < chromeStrategy->config.itemSize) {
            EXPECT_EQ(side, *settled) << i;
        } else {
            EXPECT_EQ(side, std::nullopt) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptSamplesTest,
    ::testing::Values(KeptSamplesCase{"ATitleGrows", [](KeptSamplesTest& t) { t.pass(3); }},
                      KeptSamplesCase{"ATitleGrowsAndShrinksBack",
                                      [](KeptSamplesTest& t) {
                                          t.pass(3);
                                          t.pass(std::nullopt);
                                      }},
                      KeptSamplesCase{"AnItemJoinsAtTheFrontAndAnotherGrows",
                                      [](KeptSamplesTest& t) { t.pass(5, true); }},
                      KeptSamplesCase{"AnItemLeaves",
                                      [](KeptSamplesTest& t) {
                                          t.pass(3, true);
                                          t.pass(std::nullopt);
                                      }},
                      KeptSamplesCase{"TheItemSizeChanges",
                                      [](KeptSamplesTest& t) {
                                          t.setItemSize(30);
                                          t.pass(std::nullopt);
                                      }},
                      KeptSamplesCase{"TheBarGrowsShorter",
                                      [](KeptSamplesTest& t) {
                                          t.setAvailable(870);
                                          t.pass(2);
                                      }},
                      KeptSamplesCase{"HostImagesArrive",
                                      [](KeptSamplesTest& t) {
                                          t.hostImagesArrive();
                                          t.pass(std::nullopt);
                                      }},
                      KeptSamplesCase{"TheBarGrowsLongEnoughToRest",
                                      [](KeptSamplesTest& t) {
                                          t.setAvailable(2000);
                                          t.pass(std::nullopt);
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// A pass told to start over (the render gate forgotten, as a full pass is asked for) measures
// every item again, whatever the stages kept from the passes before.
TEST_F(KeptSamplesTest, APassAfterTheGateIsForgottenMeasuresEveryItemAgain) {
    setAvailable(880);
    chrome->answersNewFrame = false;
    pass(std::nullopt);
    ASSERT_GT(stages->bar.keptSamples().keptItems(), 0u);
    coordinator->invalidateRenderGate();
    const auto before = measure->count();
    pass(std::nullopt);
    EXPECT_GE(measure->count() - before, 10);
}

TEST_F(ItemSizingStageTest, AnItemDrawnOnlyByItsLabelKeepsItAndTheOthersStillDropTheirs) {
    chromeStrategy->config.showsItemLabels = true;
    std::vector<SourceItem> items;
    for (int i = 0; i < 9; ++i) {
        items.push_back(icon(i, "primary", "Abcdefgh"));
    }
    // A folder whose picture cannot be had: only its label draws it.
    items.push_back(test_support::iconItem("note", "note:1",
                                           ImageRef::hostImage("folder-icon:/missing"), "Note"));
    show(items);
    ASSERT_EQ(coordinator->itemViews().size(), 10u);

    const BarSizing sizing = solve(400);
    EXPECT_TRUE(sizing.labelsDropped);
    EXPECT_NEAR(sizing.drawnSizes[0].width, 36, 1e-9);
    // "Note" at ten points a character.
    EXPECT_GE(sizing.drawnSizes[9].width, 40);

    ItemSizingStage(*coordinator).applyBarSizing(sizing);
    const auto& degradations = coordinator->sizingOutcome().degradations();
    EXPECT_TRUE(degradations.at(0).labelSuppressed);
    EXPECT_FALSE(degradations.at(9).labelSuppressed);
    ASSERT_TRUE(coordinator->itemViews()[9]->resolvedBox());
    EXPECT_FALSE(flattenedLeaves(coordinator->itemViews()[9]->resolvedBox()->box).empty());
}

TEST_F(ItemSizingStageTest, ProtectedItemsKeepTheirSizeAndTheirGapsFreeze) {
    setSetting("app.vorlane.layout.flex", "protectedSections", "[\"launchers\"]");
    std::vector<SourceItem> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(icon(i, "launchers"));
    }
    for (int i = 3; i < 10; ++i) {
        items.push_back(icon(i, "primary"));
    }
    show(items);
    // At 0.375: launchers 3 × 36 with frozen gaps 2 × 7, a wall of 7, seven icons of 31.5 with
    // six gaps of −23.625: 207.75.
    const BarSizing sizing = solve(210);
    EXPECT_DOUBLE_EQ(sizing.scalar, 0.375);
    EXPECT_NEAR(sizing.iconSide, 31.5, 1e-9);
    EXPECT_EQ(sizing.drawnSizes[0].width, 36);
    EXPECT_EQ(sizing.drawnSizes[2].width, 36);
    EXPECT_NEAR(sizing.drawnSizes[3].width, 31.5, 1e-9);
    EXPECT_NEAR(sizing.pairGaps[0], 7, 1e-9);
    EXPECT_NEAR(sizing.pairGaps[1], 7, 1e-9);
    EXPECT_NEAR(sizing.pairGaps[2], 7, 1e-9);
    EXPECT_NEAR(sizing.pairGaps[3], -23.625, 1e-9);

    ItemSizingStage solver(*coordinator);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(solver.items(), 0), PairGapKind::frozen);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(solver.items(), 2), PairGapKind::wall);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(solver.items(), 3), PairGapKind::travelling);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(solver.items(), 9), PairGapKind::wall);

    solver.applyBarSizing(sizing);
    const auto& degradations = coordinator->sizingOutcome().degradations();
    EXPECT_EQ(degradations.at(0).iconSide, 36);
    EXPECT_EQ(degradations.at(5).iconSide, 31.5);
    EXPECT_TRUE(coordinator->sizingOutcome().barOverlapActive());
}

// Other desktops' items of one section: an empty desktop's item is the same desktop item as the
// group it becomes once a window moves there, so it keeps a wall to its neighbours as that group
// does, and crowding never lays one desktop over another.
TEST_F(ItemSizingStageTest, EmptyDesktopItemsKeepAWallBetweenThemUnderPressure) {
    std::vector<SourceItem> items;
    for (int i = 0; i < 6; ++i) {
        items.push_back(icon(i));
    }
    for (int i = 2; i <= 4; ++i) {
        items.push_back(test_support::iconItem(
            "d" + std::to_string(i), "space:" + std::to_string(i),
            ImageRef::systemSymbol("macwindow"), std::nullopt, {}, "spaces.after"));
    }
    show(items);
    ItemSizingStage solver(*coordinator);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(solver.items(), 4), PairGapKind::travelling);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(solver.items(), 5), PairGapKind::wall);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(solver.items(), 6), PairGapKind::wall);
    EXPECT_EQ(ItemSizeSolver::pairGapKind(solver.items(), 7), PairGapKind::wall);
    // Pressed until the window items overlap: the desktop items still stand apart.
    const BarSizing sizing = solve(200);
    ASSERT_EQ(sizing.pairGaps.size(), 8u);
    EXPECT_LT(sizing.pairGaps[0], 0);
    EXPECT_GT(sizing.pairGaps[6], 0);
    EXPECT_GT(sizing.pairGaps[7], 0);
}

TEST_F(ItemSizingStageTest, AWallBetweenSectionsGivesUpTheHoverLiftOfBareIcons) {
    chromeStrategy->config.gapModifier = 0;
    show({icon(0, "launchers"), icon(1, "primary")});
    // Under the rise effect nothing reserves room: the wall is the pad, 8.
    EXPECT_NEAR(solve(1000).pairGaps[0], 8, 1e-9);
    // Under the standard effect both bare icons lift by a tenth of 36: 8 − 2 × 3.6.
    setSetting("app.vorlane.chrome", "hover-effect", "default");
    EXPECT_NEAR(solve(1000).pairGaps[0], 0.8, 1e-9);
    EXPECT_EQ(coordinator->sizingOutcome().hoverReserve(), (std::vector<bool>{true, true}));
}

TEST_F(ItemSizingStageTest, WithoutAHostNothingIsProtected) {
    setSetting("app.vorlane.layout.flex", "protectedSections", "[\"launchers\"]");
    show({icon(0, "launchers"), icon(1, "launchers")});
    coordinator->setHost({});
    EXPECT_TRUE(ItemSizingStage::protectedSections(*coordinator).empty());
    EXPECT_EQ(ItemSizeSolver::pairGapKind(ItemSizingStage(*coordinator).items(), 0),
              PairGapKind::travelling);
    EXPECT_EQ(ItemSizingStage::compactionPipeline(*coordinator),
              ItemSizingStage::defaultCompactionPipeline());
}

TEST_F(ItemSizingStageTest, AnItemThatCannotBeMeasuredFallsBackToTheRestingSizing) {
    showIcons(3);
    // A view without a source item cannot declare a size.
    auto views = coordinator->itemViews();
    views.push_back(views[0]);
    const BarSizing sizing =
        ItemSizingStage(*coordinator, views, coordinator->itemViewSourceItems()).solveBarSizing(20);
    EXPECT_EQ(sizing.scalar, 1);
    EXPECT_EQ(sizing.iconSide, 36);
    EXPECT_EQ(sizing.gap, 8);
    EXPECT_EQ(sizing.drawnSizes, (std::vector<platform::Size>(4, {36, 36})));
    EXPECT_EQ(sizing.pairGaps, (std::vector<double>(3, 8)));
    EXPECT_FALSE(sizing.labelsDropped);
}

TEST_F(ItemSizingStageTest, ApplyingASizingShrinksTheViewsAndBringsThemBack) {
    showIcons(10);
    ItemSizingStage(*coordinator).applyBarSizing(solve(100));
    const RenderCoordinator& state = *coordinator;
    EXPECT_EQ(state.sizingOutcome().settledIconSide(), 27);
    EXPECT_EQ(state.itemViews()[4]->sizingScalar, 0.25);
    EXPECT_EQ(state.sizingOutcome().degradations().at(4), (ItemDegradation{false, 27.0}));
    const auto leaves = flattenedLeaves(state.itemViews()[4]->resolvedBox()->box);
    ASSERT_FALSE(leaves.empty());
    ASSERT_TRUE(leaves[0].as<Leaf::Image>());
    EXPECT_EQ(leaves[0].as<Leaf::Image>()->size, 27);
    EXPECT_TRUE(state.sizingOutcome().barOverlapActive());

    ItemSizingStage(*coordinator).applyBarSizing(solve(1000));
    EXPECT_EQ(flattenedLeaves(state.itemViews()[4]->resolvedBox()->box)[0].as<Leaf::Image>()->size,
              std::nullopt);
    EXPECT_FALSE(state.sizingOutcome().barOverlapActive());
}

TEST_F(ItemSizingStageTest, ARenderPassSettlesTheBarThroughTheStages) {
    showIcons(10);
    // 120 points for the items: the gaps are at their minimum.
    sizingHost->metrics.visibleFrame.size.width = 120 + 2 * 10;
    chrome->answersNewFrame = false;
    const auto layout = SettledLayoutSolver::computeSettledLayout(*coordinator);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->placementMains, std::vector<double>(10, 36));
    EXPECT_EQ(layout->walkPairGaps, std::vector<double>(9, -27));
    EXPECT_EQ(coordinator->sizingOutcome().settledIconSide(), 36);
    EXPECT_TRUE(coordinator->sizingOutcome().barOverlapActive());
}

TEST_F(ItemSizingStageTest, AGroupIsMeasuredFromItsMembersAndGrantedItsDrawnLength) {
    SourceItem group = test_support::sourceItem("g", "group:space:1");
    group.render = RenderSpec::icon(ImageRef::systemSymbol("macwindow"));
    show({icon(0), group});
    const RenderCoordinator& state = *coordinator;
    test_support::expandGroup(*coordinator, "g", {icon(10), icon(11), icon(12)});
    ItemSizingStage solver(*coordinator);
    // Inset: the wall 8 × 1 clamped into the container pads 2 … 4; members at 36 − 8 = 28, four
    // points apart: 3 × 28 + 2 × 4 + 2 × 4 wide, 28 + 8 high.
    EXPECT_EQ(solver.containerInset(state.expansions().groups().at("g"), 36), 4);
    EXPECT_EQ(solver.measure(1, false, 36, 8), (platform::Size{100, 36}));

    BarSizing sizing = solve(1000);
    ASSERT_EQ(sizing.drawnSizes.size(), 2u);
    EXPECT_EQ(sizing.drawnSizes[1], (platform::Size{100, 36}));
    // A group is a container: the gap before it is a wall.
    EXPECT_EQ(sizing.pairGaps[0], 8);
    state.itemViews()[1]->declaredContainerFootprint = platform::Size{60, 20};
    solver.applyBarSizing(sizing);
    EXPECT_EQ(state.itemViews()[1]->grantedContainerBox, (platform::Size{100, 36}));
    const auto plan = coordinator->memberPlan(state.itemViews()[1]->identity());
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->arrangements.size(), 3u);
    EXPECT_EQ(plan->arrangements[0].frame, (platform::Rect{{4, 4}, {28, 28}}));
    EXPECT_EQ(plan->arrangements[2].frame, (platform::Rect{{68, 4}, {28, 28}}));
    EXPECT_EQ(stages->planGaps.back(), (std::pair<double, bool>{4, false}));

    // A drawn length below the members' gaps and insets leaves no room, never a negative one.
    sizing.drawnSizes[1] = {10, 36};
    solver.applyBarSizing(sizing);
    const auto squeezed = coordinator->memberPlan(state.itemViews()[1]->identity());
    ASSERT_TRUE(squeezed);
    for (const auto& arrangement : squeezed->arrangements) {
        EXPECT_EQ(arrangement.frame.width(), 0);
    }
}

class BadgedItemsTest : public ItemSizingStageTest {
protected:
    void SetUp() override {
        ItemSizingStageTest::SetUp();
        BadgeKindDescriptor count;
        count.kind = "count";
        count.extensionID = "app.test";
        count.label = "Count";
        count.defaultTint = CodableColor{1, 0, 0, 1};
        kindToken = badgeKinds->registerKind(count);
    }

    // An icon with a "3" at each of the given corners.
    static SourceItem badged(int index, std::vector<BadgeCorner> corners) {
        RenderAttributes attributes;
        attributes.image = ImageRef::systemSymbol("macwindow");
        for (const auto& corner : corners) {
            attributes.badges.emplace_back(corner, false, "count", CodableBadge::Value::text("3"),
                                           BadgeLookDeclaration{});
        }
        SourceItem item = icon(index);
        item.render = RenderSpec::composed(attributes);
        return item;
    }

    std::shared_ptr<platform::Disposable> kindToken;
};

using End = BadgeCorner::AxisEnd;

TEST_F(BadgedItemsTest, FacingBadgesWidenTheGapAndASingleOneDoesNot) {
    chromeStrategy->config.gapModifier = 0.125;
    show({badged(0, {{End::end, End::start}}), badged(1, {{End::start, End::start}}), icon(2)});
    const BarSizing sizing = solve(1000);
    ASSERT_EQ(sizing.pairGaps.size(), 2u);
    // Two 17.64-point badges (0.49 of 36) overhanging by half, less the corner's diagonal pull.
    const double pull = 36 * 0.42 * (1 - std::sqrt(0.5));
    EXPECT_NEAR(sizing.pairGaps[0], 2 * (0.5 * 36 * 0.49 - pull), 1e-9);
    // Item 1's badge faces item 0 only; towards item 2 the resting gap of 1 stays.
    EXPECT_NEAR(sizing.pairGaps[1], 1, 1e-9);
}

TEST_F(BadgedItemsTest, AnItemOverlappingItsPredecessorLosesItsBadgesUnderTheOverlapStep) {
    show({badged(0, {{End::end, End::start}}), badged(1, {{End::end, End::end}})});
    BarSizing sizing = solve(1000);
    sizing.pairGaps = {-5};
    const auto badgesOf = [this](std::size_t index) {
        return coordinator->itemViews()[index]->resolvedBox()->decoration.badges.size();
    };
    // Without the step registered every corner survives.
    ItemSizingStage(*coordinator).applyBarSizing(sizing);
    EXPECT_EQ(badgesOf(1), 1u);

    sizingHost->registry = std::make_shared<CompactionStrategyRegistry>();
    auto token =
        sizingHost->registry->registerStrategy(std::make_shared<OverlapCompactionStrategy>());
    ItemSizingStage(*coordinator).applyBarSizing(sizing);
    EXPECT_EQ(badgesOf(0), 1u);
    EXPECT_EQ(badgesOf(1), 0u);

    // Apart again, it shows its badge.
    sizing.pairGaps = {2};
    ItemSizingStage(*coordinator).applyBarSizing(sizing);
    EXPECT_EQ(badgesOf(1), 1u);
}

} // namespace
} // namespace vorlane
