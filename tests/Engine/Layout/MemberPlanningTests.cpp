// The lengths of member containers on values: the wall and its hover lift within the container
// pads, the inner side, the cell gap of each kind of container, the whole points granted to
// members out of a container's drawn length, and overlapping member frames.
#include "Engine/Layout/MemberPlanning.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace vorlane {
namespace {

ContainerWalls walls(bool standardHover) {
    ContainerWalls walls;
    walls.wallMinimum = 1.5;
    walls.padMinimum = 2;
    walls.padMaximum = 10;
    walls.standardHover = standardHover;
    return walls;
}

TEST(MemberPlanning, BareIconsAtTheEndsThinTheWallWithinTheContainerPads) {
    // The wall is 36 × 2/9 × 1.5 = 12 less 3.6 for each end member drawn as a bare icon, then
    // held within the pads of 2 and 10.
    struct Case {
        const char* name;
        bool standard;
        int lifting;
        double iconSide;
        double inset;
    };
    const std::vector<Case> cases{
        {"rise reserves nothing", false, 2, 36, 10},
        {"two bare ends", true, 2, 36, 12 - 7.2},
        {"one bare end", true, 1, 36, 12 - 3.6},
        {"no bare end", true, 0, 36, 10},
        {"a small icon keeps the least pad", true, 0, 4.5, 2},
        {"a lift past the wall leaves the least pad", true, 2, 9, 2},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MemberPlanning::containerInset(walls(c.standard), c.iconSide, c.lifting),
                    c.inset, 1e-9)
            << c.name;
    }
    // A maximum below the minimum counts as the minimum; a negative minimum as 0.
    ContainerWalls crossed = walls(false);
    crossed.padMaximum = 1;
    EXPECT_EQ(MemberPlanning::containerInset(crossed, 36, 0), 2);
    crossed.padMinimum = -5;
    crossed.padMaximum = -1;
    EXPECT_EQ(MemberPlanning::containerInset(crossed, 36, 0), 0);
}

TEST(MemberPlanning, TheInnerSideIsTheIconSideWithinBothWallsAndNeverBelowOnePoint) {
    EXPECT_EQ(MemberPlanning::lengths(8, 36, 4), (MemberLengths{8, 36, 28}));
    EXPECT_EQ(MemberPlanning::lengths(5, 30, 4), (MemberLengths{5, 30, 22}));
    EXPECT_EQ(MemberPlanning::lengths(1, 3, 2).innerSide, 1.0);
}

TEST(MemberPlanning, EachKindOfContainerHasItsGapContext) {
    EXPECT_EQ(MemberPlanning::gapContext(MemberLayoutFlavour::userGroup), GapContext::userGroup);
    EXPECT_EQ(MemberPlanning::gapContext(MemberLayoutFlavour::spaceGroup), GapContext::spaceGroup);
    EXPECT_EQ(MemberPlanning::gapContext(MemberLayoutFlavour::compactionFold),
              GapContext::compactionFold);
    EXPECT_EQ(MemberPlanning::gapContext(MemberLayoutFlavour::appStack), GapContext::appStack);
}

TEST(MemberPlanning, MembersShareTheRoomOfTheDrawnLengthInWholePoints) {
    using Mains = std::vector<std::int64_t>;
    // 100 drawn, two gaps of 4 and walls of 4: 84 for three members of 28.
    EXPECT_EQ(MemberPlanning::grantedMains(100, {28, 28, 28}, 4, 4), (Mains{28, 28, 28}));
    // Shrunk to 76: 60 shared in proportion.
    EXPECT_EQ(MemberPlanning::grantedMains(76, {28, 28, 28}, 4, 4), (Mains{20, 20, 20}));
    // Fractional gaps taken back out of a length that held them cost no member a point.
    const double gap = 10.0 / 3.0;
    EXPECT_EQ(MemberPlanning::grantedMains(3 * 20 + 2 * gap + 2 * 4, {20, 20, 20}, gap, 4),
              (Mains{20, 20, 20}));
    // No room: none for anyone, never a negative length.
    EXPECT_EQ(MemberPlanning::grantedMains(10, {28, 28, 28}, 4, 4), (Mains{0, 0, 0}));
    EXPECT_EQ(MemberPlanning::grantedMains(std::numeric_limits<double>::infinity(), {28}, 4, 4),
              (Mains{0}));
    EXPECT_TRUE(MemberPlanning::grantedMains(100, {}, 4, 4).empty());
}

TEST(MemberPlanning, FramesOverlapWhenAnyTwoIntersect) {
    using platform::Rect;
    EXPECT_FALSE(MemberPlanning::framesOverlap({}));
    EXPECT_FALSE(MemberPlanning::framesOverlap({Rect{{0, 0}, {10, 10}}}));
    // Touching edges do not overlap.
    EXPECT_FALSE(MemberPlanning::framesOverlap({Rect{{0, 0}, {10, 10}}, Rect{{10, 0}, {10, 10}}}));
    // The first and the last overlap across one that stands apart.
    EXPECT_TRUE(MemberPlanning::framesOverlap(
        {Rect{{0, 0}, {10, 10}}, Rect{{40, 0}, {10, 10}}, Rect{{5, 5}, {10, 10}}}));
}

} // namespace
} // namespace vorlane
