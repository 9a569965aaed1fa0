// Member layouts of a group item: the single line on both bar axes, moving a layout in its
// container, the strip with its fit test and its fusing by application, and the mini grid.
#include "Strategies/Members/MemberAxisArrangement.h"
#include "Strategies/Members/MemberMiniGridLayoutStrategy.h"
#include "Strategies/Members/MemberStripCascade.h"
#include "Strategies/Members/MemberStripLayoutStrategy.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;
using platform::Size;

// Compares hand-worked frames for the members of a group item on a horizontal and a vertical bar.
// The axis arrangement turns measured sizes into one centred line and can shift a finished layout.
// The strip strategy measures members through a callback and falls back to one member per
// application when the row is too long, whereas the mini grid keeps them all. The cascade tests
// check the fit and the fusing on plain numbers, without any frames. Measured builds the
// strategies' input and logs each callback, so tests can also see what was measured and at which
// scale.
const DockEdge bottom{Orientation::horizontal, CrossSide::end};
const DockEdge left{Orientation::vertical, CrossSide::start};

TEST(MemberAxisArrangement, LinesMembersUpAlongAHorizontalBarCentredAcrossIt) {
    const MemberLayout layout =
        MemberAxisArrangement::singleLine({{30, 20}, {40, 30}}, bottom, 4, 1);
    // Along the bar the second member starts at 30 + 4 = 34 and the line ends at 34 + 40 = 74.
    // Across it the shorter member is centred at (30 - 20) / 2 = 5. The stacking order follows the
    // member order.
    EXPECT_EQ(layout, (MemberLayout{{MemberArrangement{Rect{{0, 5}, {30, 20}}, 0, 1},
                                     MemberArrangement{Rect{{34, 0}, {40, 30}}, 1, 1}},
                                    Size{74, 30}}));
}

TEST(MemberAxisArrangement, LinesMembersDownAlongAVerticalBarFromItsTopCentredAcrossIt) {
    const MemberLayout layout =
        MemberAxisArrangement::singleLine({{30, 20}, {40, 30}}, left, 4, 0.5);
    // y counts upwards: the first member tops the line, the second fills its bottom.
    EXPECT_EQ(layout, (MemberLayout{{MemberArrangement{Rect{{5, 34}, {30, 20}}, 0, 0.5},
                                     MemberArrangement{Rect{{0, 0}, {40, 30}}, 1, 0.5}},
                                    Size{40, 54}}));
}

TEST(MemberAxisArrangement, CentringRoundsHalvesAwayFromZero) {
    // The first member is thinner than the second by the given difference, so its y origin is half
    // that difference after rounding.
    const auto crossOrigin = [](double difference) {
        return MemberAxisArrangement::singleLine({{10, 10}, {10, 10 + difference}}, bottom, 0, 1)
            .arrangements[0]
            .frame.origin.y;
    };
    // Half of 5 is 2.5 and becomes 3. Rounding halves to the even neighbour would give 2 here, and
    // 0 instead of 1 for a difference of 1.
    EXPECT_EQ(crossOrigin(5), 3);
    EXPECT_EQ(crossOrigin(3), 2);
    EXPECT_EQ(crossOrigin(1), 1);
    EXPECT_EQ(crossOrigin(4), 2);
    EXPECT_EQ(MemberAxisArrangement::singleLine({}, bottom, 4, 1), (MemberLayout{{}, Size{0, 0}}));
    // A gap below zero overlaps the members and shortens the line.
    EXPECT_EQ(MemberAxisArrangement::singleLine({{30, 30}, {30, 30}}, bottom, -10, 1).totalSize,
              (Size{50, 30}));
}

TEST(MemberAxisArrangement, MovesALayoutAlongAndAcrossTheBar) {
    const MemberLayout layout =
        MemberAxisArrangement::singleLine({{30, 20}, {40, 30}}, bottom, 4, 1);
    // A zero offset leaves the layout equal to the original, even though the edge differs from the
    // one it was built for.
    EXPECT_EQ(MemberAxisArrangement::offsetWithinContainer(layout, 0, 0, left), layout);
    // On a vertical bar the first offset goes to y and the second to x, so the origin (0, 5)
    // becomes (2, 15). The total size stays as it was, because only the frames move.
    const MemberLayout moved = MemberAxisArrangement::offsetWithinContainer(layout, 10, 2, left);
    EXPECT_EQ(moved.arrangements[0].frame, (Rect{{2, 15}, {30, 20}}));
    EXPECT_EQ(moved.arrangements[1].frame, (Rect{{36, 10}, {40, 30}}));
    EXPECT_EQ(moved.totalSize, layout.totalSize);
    EXPECT_EQ(moved.arrangements[1].zOrder, 1);
    // On a horizontal bar the same offsets swap axes: (0, 5) becomes (10, 7).
    const MemberLayout along = MemberAxisArrangement::offsetWithinContainer(layout, 10, 2, bottom);
    EXPECT_EQ(along.arrangements[0].frame, (Rect{{10, 7}, {30, 20}}));
}

// Members of main extent 30 (the third a little thicker), measured at the asked scale; records
// every measurement.
struct Measured {
    // Pairs of member index and scale, in the order the strategy asked for them.
    std::vector<std::pair<std::size_t, double>> calls;
    // Unscaled sizes by member index. There are four, and the lookup uses at(), so measuring a
    // fifth member throws instead of reading past the end.
    std::vector<Size> sizes{{30, 20}, {30, 20}, {30, 24}, {30, 20}};

    // The callback captures this object by pointer, so the Measured must outlive the returned
    // input. The fixed 4 is the gap between neighbours.
    MemberLayoutInput input(std::int64_t count, std::vector<std::string> traits, double room,
                            MemberScalePolicy policy, DockEdge edge = bottom) {
        return MemberLayoutInput{count,
                                 std::move(traits),
                                 room,
                                 edge,
                                 4,
                                 policy,
                                 [this](std::size_t member, double scale) {
                                     calls.emplace_back(member, scale);
                                     const Size size = sizes.at(member);
                                     return Size{size.width * scale, size.height * scale};
                                 }};
    }
};

TEST(MemberStripLayoutStrategy, PutsEveryMemberSideBySideWhenTheyFit) {
    Measured measured;
    // The row needs 3 * 30 + 2 * 4 = 98, exactly the room given, so the limit is inclusive and the
    // two members of A stay apart.
    const MemberLayout layout = MemberStripLayoutStrategy().layout(
        measured.input(3, {"A", "B", "A"}, 98, MemberScalePolicy::identity()));
    ASSERT_EQ(layout.arrangements.size(), 3u);
    EXPECT_EQ(layout.totalSize, (Size{98, 24}));
    EXPECT_EQ(layout.arrangements[2].frame, (Rect{{68, 0}, {30, 24}}));
    EXPECT_EQ(measured.calls,
              (std::vector<std::pair<std::size_t, double>>{{0, 1}, {1, 1}, {2, 1}}));
}

TEST(MemberStripLayoutStrategy, KeepsOneMemberPerApplicationWhenTheyDoNotFit) {
    Measured measured;
    // All four would need 4 * 30 + 3 * 4 = 132, more than 97, so the row is fused.
    const MemberLayout layout = MemberStripLayoutStrategy().layout(
        measured.input(4, {"A", "B", "A", "C"}, 97, MemberScalePolicy::identity()));
    // Members 0, 1 and 3 stand for the applications A, B and C.
    ASSERT_EQ(layout.arrangements.size(), 3u);
    EXPECT_EQ(layout.arrangements[0], (MemberArrangement{Rect{{0, 0}, {30, 20}}, 0, 1}));
    EXPECT_EQ(layout.arrangements[1], (MemberArrangement{Rect{{34, 0}, {30, 20}}, 1, 1}));
    // The stacking order counts the shown members, so member 3 gets 2. The fused row is 98 long
    // and still exceeds the room of 97: fusing happens once and nothing is cut after it.
    EXPECT_EQ(layout.arrangements[2], (MemberArrangement{Rect{{68, 0}, {30, 20}}, 2, 1}));
    EXPECT_EQ(layout.totalSize, (Size{98, 20}));

    // Three members fit exactly in 98 and no longer in 97.
    EXPECT_EQ(MemberStripLayoutStrategy()
                  .layout(measured.input(3, {"A", "B", "A"}, 97, MemberScalePolicy::identity()))
                  .arrangements.size(),
              2u);
}

TEST(MemberStripLayoutStrategy, MeasuresEveryMemberAtThePolicysScale) {
    Measured measured;
    const MemberLayout layout = MemberStripLayoutStrategy().layout(
        measured.input(2, {"A", "B"}, 100, MemberScalePolicy::uniform(0.5), left));
    EXPECT_EQ(measured.calls, (std::vector<std::pair<std::size_t, double>>{{0, 0.5}, {1, 0.5}}));
    for (const auto& arrangement : layout.arrangements) {
        EXPECT_EQ(arrangement.scale, 0.5);
    }
    // On a vertical bar the heights run along it: 10 + 4 + 10.
    EXPECT_EQ(layout.totalSize, (Size{15, 24}));
    EXPECT_EQ(MemberScalePolicy::identity().scale(), 1);
    EXPECT_EQ(MemberScalePolicy::uniform(0.75).scale(), 0.75);
    // Policies of different kinds stay unequal even when the uniform factor is 1.
    EXPECT_NE(MemberScalePolicy::uniform(1), MemberScalePolicy::identity());
}

TEST(MemberStripLayoutStrategy, NoMembersGiveAnEmptyLayout) {
    Measured measured;
    EXPECT_EQ(MemberStripLayoutStrategy().layout(
                  measured.input(0, {}, 100, MemberScalePolicy::identity())),
              (MemberLayout{{}, Size{0, 0}}));
    // A negative count is treated like zero; neither strategy calls the measuring callback.
    EXPECT_EQ(MemberMiniGridLayoutStrategy().layout(
                  measured.input(-1, {}, 100, MemberScalePolicy::identity())),
              (MemberLayout{{}, Size{0, 0}}));
    EXPECT_TRUE(measured.calls.empty());
}

TEST(MemberStripLayoutStrategy, TraitsWithoutAMemberShowNothing) {
    Measured measured;
    // The room of 10 forces fusing. Both A entries collapse into member 0, and B sits at index 2,
    // beyond the count of 2, so it gets no arrangement.
    const MemberLayout layout = MemberStripLayoutStrategy().layout(
        measured.input(2, {"A", "A", "B"}, 10, MemberScalePolicy::identity()));
    ASSERT_EQ(layout.arrangements.size(), 1u);
    EXPECT_EQ(layout.arrangements[0].frame, (Rect{{0, 0}, {30, 20}}));
}

TEST(MemberMiniGridLayoutStrategy, LinesUpEveryMemberWhateverTheRoom) {
    Measured measured;
    const MemberLayout layout = MemberMiniGridLayoutStrategy().layout(
        measured.input(4, {"A", "A", "A", "A"}, 10, MemberScalePolicy::uniform(2)));
    ASSERT_EQ(layout.arrangements.size(), 4u);
    // At scale 2 the members are 60 long and the thickest is 48. The fourth starts at 3 * (60 + 4)
    // = 192 and is centred at (48 - 40) / 2 = 4.
    EXPECT_EQ(layout.totalSize, (Size{60 * 4 + 4 * 3, 48}));
    EXPECT_EQ(layout.arrangements[3], (MemberArrangement{Rect{{192, 4}, {60, 40}}, 3, 2}));
}

TEST(MemberStripCascade, FusesByApplicationInOrderOfFirstAppearance) {
    using Groups = std::vector<std::vector<std::size_t>>;
    EXPECT_EQ(MemberStripCascade::fusedGroups({"A", "B", "A", "C"}), (Groups{{0, 2}, {1}, {3}}));
    // Names are compared by case, so "b" and "B" form separate groups.
    EXPECT_EQ(MemberStripCascade::fusedGroups({"b", "B", "b"}), (Groups{{0, 2}, {1}}));
    EXPECT_TRUE(MemberStripCascade::fusedGroups({}).empty());
}

TEST(MemberStripCascade, TheStageFollowsTheFitOfTheNaturalRow) {
    EXPECT_EQ(MemberStripCascade::stage(3, {}, 30, 98, 4), MemberStripStage::sideBySide);
    EXPECT_EQ(MemberStripCascade::stage(3, {}, 30, 97, 4), MemberStripStage::fusedSameApp);
    // An empty row has extent 0, which fits a room of 0 but not one of -1.
    EXPECT_EQ(MemberStripCascade::stage(0, {}, 30, -1, 4), MemberStripStage::fusedSameApp);
    EXPECT_EQ(MemberStripCascade::stage(0, {}, 30, 0, 4), MemberStripStage::sideBySide);
    EXPECT_EQ(MemberStripCascade::rowExtent(3, 30, 4), 98);
    EXPECT_EQ(MemberStripCascade::rowExtent(1, 30, 4), 30);
    EXPECT_EQ(MemberStripCascade::rowExtent(0, 30, 4), 0);
    // A negative count gives no extent, rather than a negative one that would fit any room.
    EXPECT_EQ(MemberStripCascade::rowExtent(-2, 30, 4), 0);
}

} // namespace
} // namespace vorlane
