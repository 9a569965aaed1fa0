// Member containers: cell gaps by kind, where a member dragged out of or within a group lands,
// member motion after a release, and the render pass's motion timing.
#include "Engine/Layout/GapResolution.h"
#include "Hosting/Interaction/MemberLayoutStrategyRegistry.h"
#include "Hosting/Interaction/MemberMotionResolution.h"
#include "Hosting/Interaction/MemberPreview.h"
#include "Hosting/Interaction/PassMotionTiming.h"

#include "tests/Hosting/Interaction/InteractionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlane {
namespace {

using namespace test_support;
using FrameMotionPolicy::Motion;

constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(MemberLayoutStrategyRegistry, StripsForGroupsAndStacksGridsForSpacesAndFolds) {
    struct Layout {
        const char* name;
    };
    const auto strip = std::make_shared<Layout>(Layout{"strip"});
    const auto grid = std::make_shared<Layout>(Layout{"grid"});
    auto registry = MemberLayoutStrategyRegistry<Layout>::standard(strip, grid);
    EXPECT_EQ(registry.strategy(MemberLayoutFlavour::userGroup), strip);
    EXPECT_EQ(registry.strategy(MemberLayoutFlavour::appStack), strip);
    EXPECT_EQ(registry.strategy(MemberLayoutFlavour::spaceGroup), grid);
    EXPECT_EQ(registry.strategy(MemberLayoutFlavour::compactionFold), grid);
    const auto other = std::make_shared<Layout>(Layout{"other"});
    registry.registerStrategy(other, MemberLayoutFlavour::spaceGroup);
    EXPECT_EQ(registry.strategy(MemberLayoutFlavour::spaceGroup), other);
    EXPECT_EQ(registry.strategy(MemberLayoutFlavour::compactionFold), grid);
    EXPECT_EQ(MemberLayoutStrategyRegistry<Layout>{}.strategy(MemberLayoutFlavour::userGroup),
              nullptr);
    EXPECT_EQ(allMemberLayoutFlavours().size(), 4u);
}

TEST(GapResolution, EachKindOfContainerHasItsGap) {
    const GapContextDefaults defaults{3.0, 5.0, 0.55};
    // A user group scales the bar's gap to the member size.
    EXPECT_DOUBLE_EQ(GapResolution::gap(GapContext::userGroup, 8, 40, 20, defaults), 4.0);
    EXPECT_EQ(GapResolution::gap(GapContext::spaceGroup, 8, 40, 20, defaults), 3.0);
    EXPECT_EQ(GapResolution::gap(GapContext::compactionFold, 8, 40, 20, defaults), 5.0);
    // A stack advances by 45 % of the pitch 20 + 4: the gap is 4 - 24 x 0.55.
    EXPECT_DOUBLE_EQ(GapResolution::gap(GapContext::appStack, 8, 40, 20, defaults),
                     4.0 - 24.0 * 0.55);
    EXPECT_EQ(GapContextDefaults{}.appStackOverlapFraction, 0.55);
}

TEST(GapResolution, SidesThatCannotScaleKeepTheBarGap) {
    const GapContextDefaults defaults{3.0, 5.0, 0.55};
    struct Case {
        GapContext context;
        double barItemSide;
        double childSide;
    };
    const Case cases[] = {
        {GapContext::userGroup, 0, 20},
        {GapContext::userGroup, -1, 20},
        {GapContext::userGroup, infinity, 20},
        {GapContext::userGroup, 40, infinity},
        {GapContext::userGroup, 40, std::nan("")},
        {GapContext::appStack, 0, 20},
        {GapContext::appStack, 40, infinity},
        {GapContext::appStack, 40, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GapResolution::gap(c.context, 8, c.barItemSide, c.childSide, defaults), 8.0)
            << c.barItemSide << " " << c.childSide;
    }
}

TEST(GapResolution, TheStackOverlapIsClampedToAWholePitch) {
    // Above 1 acts as 1: each card sits on the one before.
    EXPECT_DOUBLE_EQ(GapResolution::gap(GapContext::appStack, 8, 40, 20, {0, 0, 1.7}), -20.0);
    // Below 0 acts as 0: the scaled gap alone.
    EXPECT_DOUBLE_EQ(GapResolution::gap(GapContext::appStack, 8, 40, 20, {0, 0, -0.3}), 4.0);
}

TEST(MemberExitPreview, LandsInTheGroupsSectionCountingTheGroup) {
    // "primary": A [0, 40], B [48, 88], C [96, 136]; B is the group.
    EXPECT_EQ(MemberExitPreview::layout(id("B"), 20, twoSections()), MemberExitPreview::Layout{0});
    EXPECT_EQ(MemberExitPreview::layout(id("B"), 88, twoSections()), MemberExitPreview::Layout{1});
    EXPECT_EQ(MemberExitPreview::layout(id("B"), 89, twoSections()), MemberExitPreview::Layout{2});
    EXPECT_EQ(MemberExitPreview::layout(id("B"), 170, twoSections()), MemberExitPreview::Layout{3});
    EXPECT_EQ(MemberExitPreview::layout(id("gone"), 20, twoSections()), std::nullopt);
}

TEST(MemberSlotPreview, AnEnteringMemberFollowsTheMidpoints) {
    const std::vector<ClosedInterval> cells{{0, 20}, {24, 44}, {48, 68}};
    EXPECT_EQ(MemberSlotPreview::layout({}, 4, 30, 20, std::nullopt).insertionIndex, 0);
    EXPECT_EQ(MemberSlotPreview::layout(cells, 4, 9, 20, std::nullopt).insertionIndex, 0);
    EXPECT_EQ(MemberSlotPreview::layout(cells, 4, 10, 20, std::nullopt).insertionIndex, 1);
    EXPECT_EQ(MemberSlotPreview::layout(cells, 4, 40, 20, std::nullopt).insertionIndex, 2);
    EXPECT_EQ(MemberSlotPreview::layout(cells, 4, 90, 20, std::nullopt).insertionIndex, 3);
}

TEST(MemberSlotPreview, AMovingMemberTakesTheCellItPointsInto) {
    const std::vector<ClosedInterval> cells{{0, 20}, {24, 44}, {48, 68}};
    struct Case {
        std::int64_t from;
        double x;
        std::int64_t expected;
    };
    const Case cases[] = {
        {1, 10, 0}, // before its own cell: that cell's index
        {1, 30, 2}, // its own cell: after it
        {0, 60, 3}, // a later cell: after it
        {2, 20, 0}, // the upper bound belongs to the cell
        {2, 22, 1}, // between cells: the midpoint rule
        {2, 24, 1}, // a lower bound that is no other cell's upper: the midpoint rule
        {0, 0, 0},  // the first lower bound: the midpoint rule
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MemberSlotPreview::layout(cells, 4, c.x, 20, c.from).insertionIndex, c.expected)
            << "from " << c.from << " at " << c.x;
    }
}

TEST(MemberSlotPreview, ClosesTheExcludedCellsSpace) {
    const ClosedInterval excluded{24, 44};
    EXPECT_EQ(MemberSlotPreview::closeExcludedPoint(60, excluded, 24), 36);
    EXPECT_EQ(MemberSlotPreview::closeExcludedPoint(48, excluded, 24), 24);
    EXPECT_EQ(MemberSlotPreview::closeExcludedPoint(30, excluded, 24), 24);
    EXPECT_EQ(MemberSlotPreview::closeExcludedPoint(10, excluded, 24), 10);
}

TEST(MemberMotionResolution, ReleaseOriginsMoveIntoTheContainersCoordinates) {
    const platform::Rect cell{{10, 0}, {20, 20}};
    const FrameMotionPolicy::Frames previous{{id("m"), cell}, {id("n"), {{40, 0}, {20, 20}}}};
    const FrameMotionPolicy::Frames target{{id("m"), cell}, {id("n"), {{70, 0}, {20, 20}}}};
    // Released at bar (111, 50) over a container at (100, 50): (11, 0) inside it, 1 point from
    // its slot, so it snaps; released at (130, 50) it glides from (30, 0).
    auto motions = MemberMotionResolution::decisions(
        previous, target, {{id("m"), {{111, 50}, {20, 20}}}}, platform::Point{100, 50}, false);
    EXPECT_EQ(motions.at(id("m")), Motion::snap());
    // Others are not frozen: n glides from where it was.
    EXPECT_EQ(motions.at(id("n")), Motion::move({{40, 0}, {20, 20}}));
    motions = MemberMotionResolution::decisions(
        previous, target, {{id("m"), {{130, 50}, {20, 20}}}}, platform::Point{100, 50}, false);
    EXPECT_EQ(motions.at(id("m")), Motion::move({{30, 0}, {20, 20}}));
    motions = MemberMotionResolution::decisions(
        previous, target, {{id("m"), {{130, 50}, {20, 20}}}}, platform::Point{100, 50}, true);
    EXPECT_EQ(motions.at(id("m")), Motion::snap());
}

TEST(PassMotionTiming, LongerWhenAnExtentOrASpanChanged) {
    EXPECT_EQ(PassMotionTiming::passDuration(false, false), 0.18);
    EXPECT_EQ(PassMotionTiming::passDuration(true, false), 0.28);
    EXPECT_EQ(PassMotionTiming::passDuration(false, true), 0.28);
    EXPECT_FALSE(PassMotionTiming::extentChanged({10, 10}, {10.5, 9.5}));
    EXPECT_TRUE(PassMotionTiming::extentChanged({10, 10}, {10, 10.51}));
    EXPECT_TRUE(PassMotionTiming::extentChanged({10, 10}, {9.4, 10}));
    EXPECT_FALSE(PassMotionTiming::spanChanged(std::nullopt, 500));
    EXPECT_FALSE(PassMotionTiming::spanChanged(100, 100.5));
    EXPECT_TRUE(PassMotionTiming::spanChanged(100, 99.4));
}

} // namespace
} // namespace vorlane
