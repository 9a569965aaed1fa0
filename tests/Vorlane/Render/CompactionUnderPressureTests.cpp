// Compaction in a pass: the reset of the previous pass's compaction, the item cap folding the
// items from the ninth on into one host, the host showing the fold whatever its own item is, and
// the "SIZE:" line.
#include "Vorlane/Render/CompactionUnderPressure.h"

#include "Platform/Logging/DebugLog.h"
#include "Vorlane/Render/SettledLayoutSolver.h"
#include "tests/Vorlane/Render/SizingTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
namespace {

using sizing_test_support::SizingFixture;

const std::string capStep(HardItemCapCompactionStrategy::strategyID);

std::vector<std::string> ids(int from, int to) {
    std::vector<std::string> list;
    for (int i = from; i < to; ++i) {
        list.push_back("i" + std::to_string(i));
    }
    return list;
}

class CompactionTest : public SizingFixture {
protected:
    std::optional<SettledLayout> settle() {
        return SettledLayoutSolver::computeSettledLayout(*coordinator);
    }
    BoxItemView& view(std::size_t index) { return *coordinator->itemViews().at(index); }
};

struct CapCase {
    const char* name;
    int items;
    bool capOn;
    std::vector<std::int64_t> folded;
    bool plannerAsked;
};

class ItemCapTest : public CompactionTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(ItemCapTest, FoldsTheItemsFromTheNinthOnIntoTheNinth) {
    const CapCase& c = GetParam();
    setStep(capStep, c.capOn);
    showIcons(c.items);
    plannerCalls.clear();
    const auto layout = settle();
    ASSERT_TRUE(layout);
    const RenderCoordinator& state = *coordinator;
    EXPECT_EQ(state.sizingOutcome().foldedGridIndices(), c.folded);
    ASSERT_EQ(plannerCalls.size(), c.plannerAsked ? 1u : 0u);
    if (c.folded.empty()) {
        EXPECT_EQ(layout->placementViews.size(), std::size_t(c.items));
        EXPECT_TRUE(state.memberPlans().foldHost().empty());
        return;
    }
    // The planner is handed the folded items and the length the items may use.
    EXPECT_EQ(plannerCalls[0].foldedIDs, ids(8, c.items));
    EXPECT_EQ(plannerCalls[0].available, 1440 - 2 * 10);
    // Eight items and the host are placed; the host at the fold's footprint.
    ASSERT_EQ(layout->placementViews.size(), 9u);
    EXPECT_EQ(layout->placementViews[8], state.itemViews()[8]);
    EXPECT_EQ(layout->placementSizes[8], foldFootprint);
    EXPECT_EQ(view(8).foldHostFootprint, foldFootprint);
    const auto plan = coordinator->memberPlan(view(8).identity());
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->members.size(), std::size_t(c.items - 8));
    // The host shows the empty container, fully opaque.
    ASSERT_TRUE(view(8).resolvedBox());
    EXPECT_TRUE(view(8).resolvedBox()->box.children.empty());
    EXPECT_EQ(view(8).resolvedBox()->decoration.opacity, 1);
    // Only the items before the fold and the host take room and a gap on the bar.
    const double content = 8 * 36 + foldFootprint.width + 8 * 8 + 2 * 10;
    EXPECT_EQ(layout->contentExtent, content);
    EXPECT_EQ(layout->walkPairGaps.size(), 8u);
    for (std::size_t i = 9; i < std::size_t(c.items); ++i) {
        EXPECT_FALSE(state.sizingOutcome().degradations().contains(std::int64_t(i)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ItemCapTest,
    ::testing::Values(CapCase{"EightItemsNeverFold", 8, true, {}, false},
                      CapCase{"NineItemsHostHoldsItself", 9, true, {8}, true},
                      CapCase{"TwelveItemsHostHoldsTheLastFour", 12, true, {8, 9, 10, 11}, true},
                      CapCase{"CapOffNeverFolds", 12, false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompactionTest, TheCapIsOffWithoutAHostPipeline) {
    showIcons(12);
    EXPECT_TRUE(coordinator->sizingOutcome().foldedGridIndices().empty());
    EXPECT_TRUE(plannerCalls.empty());
}

TEST_F(CompactionTest, WithoutAPlanTheBarStaysUnfolded) {
    setStep(capStep, true);
    plannerAnswers = false;
    showIcons(12);
    const auto layout = settle();
    ASSERT_TRUE(layout);
    EXPECT_FALSE(plannerCalls.empty());
    EXPECT_TRUE(coordinator->sizingOutcome().foldedGridIndices().empty());
    EXPECT_EQ(layout->placementViews.size(), 12u);
    EXPECT_FALSE(view(8).foldHostFootprint);
}

TEST_F(CompactionTest, AViewCountThatDiffersFromTheItemsNeverFolds) {
    setStep(capStep, true);
    showIcons(12);
    const RenderCoordinator& state = *coordinator;
    std::vector<SourceItem> fewer = state.itemViewSourceItems();
    fewer.pop_back();
    plannerCalls.clear();
    CompactionUnderPressure::resetCompactionState(*coordinator, *stages);
    CompactionUnderPressure::applyItemCap(*coordinator, state.itemViews(), fewer, 500,
                                          stages->bar.foldHostPlanner);
    EXPECT_TRUE(plannerCalls.empty());
    EXPECT_TRUE(state.sizingOutcome().foldedGridIndices().empty());
}

TEST_F(CompactionTest, TurningTheCapOffClearsTheFormerHost) {
    setStep(capStep, true);
    showIcons(12);
    ASSERT_TRUE(view(8).foldHostFootprint);
    setStep(capStep, false);
    const auto layout = settle();
    ASSERT_TRUE(layout);
    const RenderCoordinator& state = *coordinator;
    EXPECT_TRUE(state.sizingOutcome().foldedGridIndices().empty());
    EXPECT_FALSE(view(8).foldHostFootprint);
    EXPECT_TRUE(state.memberPlans().foldHost().empty());
    EXPECT_FALSE(coordinator->memberPlan(view(8).identity()));
    // It shows its own item again, at its own size.
    ASSERT_TRUE(view(8).resolvedBox());
    EXPECT_FALSE(view(8).resolvedBox()->box.children.empty());
    EXPECT_EQ(layout->placementViews.size(), 12u);
    EXPECT_EQ(layout->placementSizes[8], (platform::Size{36, 36}));
}

// Switching a compaction step is enough for the next refresh to apply it, with the same items.
TEST_F(CompactionTest, SwitchingAStepAloneMakesTheNextPassApplyIt) {
    showIcons(12);
    ASSERT_TRUE(coordinator->sizingOutcome().foldedGridIndices().empty());
    setStep(capStep, true);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(coordinator->sizingOutcome().foldedGridIndices(),
              (std::vector<std::int64_t>{8, 9, 10, 11}));
    setStep(capStep, false);
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(coordinator->sizingOutcome().foldedGridIndices().empty());
    EXPECT_FALSE(view(8).foldHostFootprint);
}

TEST_F(CompactionTest, TheResetUndoesThePreviousPassesDegradationsAndOverlap) {
    // The previous pass under the standard hover effect reserved room for every item; its sizing
    // dropped labels and overlapped, and it folded.
    setSetting("app.vorlane.chrome", "hover-effect", "default");
    showIcons(3);
    const RenderCoordinator& state = *coordinator;
    BarSizing squeezed = solve(500);
    setSetting("app.vorlane.chrome", "hover-effect", "rise");
    squeezed.iconSide = 20;
    squeezed.labelsDropped = true;
    squeezed.pairGaps = {-4, -4};
    ItemSizingStage(*coordinator).applyBarSizing(squeezed);
    CompactionUnderPressure::recordFold(*coordinator, 1, 3);
    ASSERT_FALSE(state.sizingOutcome().degradations().empty());
    ASSERT_EQ(state.sizingOutcome().foldedGridIndices(), (std::vector<std::int64_t>{1, 2}));
    ASSERT_TRUE(state.sizingOutcome().barOverlapActive());
    ASSERT_EQ(state.sizingOutcome().hoverReserve(), std::vector<bool>(3, true));
    CompactionUnderPressure::resetCompactionState(*coordinator, *stages);
    EXPECT_TRUE(state.sizingOutcome().degradations().empty());
    EXPECT_TRUE(state.sizingOutcome().foldedGridIndices().empty());
    EXPECT_FALSE(state.sizingOutcome().barOverlapActive());
    // Under the rise effect nothing reserves hover room; one flag per item.
    EXPECT_EQ(state.sizingOutcome().hoverReserve(), std::vector<bool>(3, false));
    setSetting("app.vorlane.chrome", "hover-effect", "default");
    CompactionUnderPressure::resetCompactionState(*coordinator, *stages);
    EXPECT_EQ(state.sizingOutcome().hoverReserve(), std::vector<bool>(3, true));
}

// The host is a Space group with members of its own: the fold still wins. It is measured by the
// fold's footprint, not from its members, is granted nothing of its own, and the plan that counts
// for it is the fold's.
TEST_F(CompactionTest, AMemberLaidHostShowsTheFoldAndGetsItsOwnPlansBackAfterwards) {
    setStep(capStep, true);
    std::vector<SourceItem> items;
    for (int i = 0; i < 8; ++i) {
        items.push_back(icon(i));
    }
    SourceItem group = test_support::sourceItem("g", "group:space:1");
    group.render = RenderSpec::icon(ImageRef::systemSymbol("macwindow"));
    items.push_back(group);
    for (int i = 9; i < 12; ++i) {
        items.push_back(icon(i));
    }
    show(items);
    const RenderCoordinator& state = *coordinator;
    test_support::expandGroup(*coordinator, "g", {icon(20), icon(21)});
    // The group's own plan, as the pass declared it and the last sizing granted it.
    stages->declareMemberPlan(*coordinator, view(8), group);
    ASSERT_TRUE(view(8).declaredContainerFootprint);
    view(8).grantedContainerBox = platform::Size{80, 36};
    GroupMemberPlanner::grantPlan(
        *coordinator, view(8).identity(),
        *stages->planMembers(*coordinator, group, std::nullopt, 4, false));

    const auto layout = settle();
    ASSERT_TRUE(layout);
    EXPECT_EQ(state.sizingOutcome().foldedGridIndices(), (std::vector<std::int64_t>{8, 9, 10, 11}));
    ASSERT_EQ(plannerCalls.back().foldedIDs, (std::vector<std::string>{"g", "i9", "i10", "i11"}));
    EXPECT_FALSE(view(8).grantedContainerBox);
    EXPECT_FALSE(state.memberPlans().granted().contains(view(8).identity()));
    const auto plan = coordinator->memberPlan(view(8).identity());
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->members.size(), 4u);
    EXPECT_EQ(plan->members[3].id, "i11");
    ASSERT_TRUE(state.settled().layout());
    EXPECT_EQ(layout->placementSizes[8], foldFootprint);
    EXPECT_EQ(layout->placementMains[8], foldFootprint.width);

    // The cap turned off: the group keeps its declared plan and shows its own members again.
    setStep(capStep, false);
    const auto after = settle();
    ASSERT_TRUE(after);
    EXPECT_FALSE(view(8).foldHostFootprint);
    EXPECT_FALSE(state.memberPlans().foldHost().contains(view(8).identity()));
    const auto own = coordinator->memberPlan(view(8).identity());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->members.size(), 2u);
    EXPECT_EQ(after->placementViews.size(), 12u);
}

TEST_F(CompactionTest, TheSizeLineTellsTheScalarIconGapLabelsAndFit) {
    showIcons(3);
    BarSizing sizing;
    sizing.scalar = 1;
    sizing.iconSide = 36;
    sizing.gap = 8;
    sizing.drawnSizes.assign(3, {36, 36});
    sizing.pairGaps = {8};
    // The missing second pair gap counts as the sizing's gap: 3 × 36 + 2 × 8 = 124.
    EXPECT_EQ(CompactionUnderPressure::sizingLine(*coordinator, sizing, 124),
              "SIZE:scalar=1.000>icon=36>gap=8.0>labels=kept>fit");
    sizing.scalar = 0.125;
    sizing.iconSide = 22.9;
    sizing.gap = -3.25;
    sizing.labelsDropped = true;
    // 3 × 36 + 8 − 3.25 = 112.75.
    EXPECT_EQ(CompactionUnderPressure::sizingLine(*coordinator, sizing, 112.5),
              "SIZE:scalar=0.125>icon=22>gap=-3.2>labels=dropped>condensed");
}

TEST_F(CompactionTest, ASolveWritesItsSizeLineOnlyWhileDebugLogging) {
    showIcons(10);
    const char* was = std::getenv("VORLANE_DEBUG");
    const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    std::vector<std::string> lines;
    const auto previous =
        platform::setDebugLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    ::unsetenv("VORLANE_DEBUG");
    platform::rereadLoggingEnvironment();
    stages->bar.solveBarSizing(*coordinator, 120);
    EXPECT_TRUE(lines.empty());
    ::setenv("VORLANE_DEBUG", "1", 1);
    platform::rereadLoggingEnvironment();
    stages->bar.solveBarSizing(*coordinator, 120);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[vorlane] SIZE:scalar=0.500>icon=36>gap=-27.0>labels=kept>fit"}));
    if (saved) {
        ::setenv("VORLANE_DEBUG", saved->c_str(), 1);
    } else {
        ::unsetenv("VORLANE_DEBUG");
    }
    platform::rereadLoggingEnvironment();
    platform::setDebugLogSink(previous);
}

} // namespace
} // namespace vorlane
