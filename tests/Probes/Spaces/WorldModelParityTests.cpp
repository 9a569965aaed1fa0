// The parity check's readings of the window list and its sorting of the differences it finds.
#include "Probes/Spaces/WorldModelParity.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace vorlane::probes {
namespace {

// Checks the pure parts of the parity probe on made-up data: reading window numbers from a raw
// list, sorting the differences between two sets of windows into expected and unexpected ones, and
// printing the results. The helper here builds one raw entry in which the layer, the number or the
// owner can be left out.
platform::WindowListEntry entry(std::optional<std::int64_t> layer,
                                std::optional<std::int64_t> number,
                                std::optional<std::int64_t> owner) {
    platform::WindowListEntry made;
    made.layer = layer;
    made.number = number;
    made.ownerPID = owner;
    return made;
}

TEST(WorldModelParity, AnUnreadableListIsNoEmptyOne) {
    // An unreadable list stays empty-handed as nullopt, while a readable list without windows
    // gives an empty set.
    EXPECT_EQ(layerZeroWindowIDs(std::nullopt), std::nullopt);
    EXPECT_EQ(layerZeroWindowIDs(std::vector<platform::WindowListEntry>{}), WindowIDSet{});
}

TEST(WorldModelParity, OnlyLayerZeroWindowsWithANumberAndAnOwnerCount) {
    constexpr std::int64_t widest = std::numeric_limits<std::uint32_t>::max();
    // Three windows survive: 7, 12 and the largest 32-bit number. One above that is dropped
    // instead of wrapping to 0, and 11 goes because its owner exceeds a signed 32-bit value. The
    // negative owner of 12 is in range and accepted.
    const std::vector<platform::WindowListEntry> list{
        entry(0, 7, 100),
        entry(3, 8, 100),
        entry(std::nullopt, 9, 100),
        entry(0, std::nullopt, 100),
        entry(0, 10, std::nullopt),
        entry(0, -1, 100),
        entry(0, widest + 1, 100),
        entry(0, widest, 100),
        entry(0, 11, std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1),
        entry(0, 12, -5),
        entry(20, 13, 100),
    };
    EXPECT_EQ(layerZeroWindowIDs(list), (WindowIDSet{7, 12, static_cast<std::uint32_t>(widest)}));
}

TEST(WorldModelParity, AnExtraWindowIsExpectedOnlyWhenItIsAnOffScreenMember) {
    // Window 3 is a member and off screen, so it is expected. Window 4 is a member but on screen,
    // and 5 is no member; both are unexpected.
    const auto sorted = sortExtraWindows({3, 4, 5}, /*members*/ {3, 4}, /*onScreen*/ {4});
    EXPECT_EQ(sorted.offScreenMembers, (WindowIDSet{3}));
    EXPECT_EQ(sorted.unexpected, (WindowIDSet{4, 5}));
}

TEST(WorldModelParity, AnUntitledWindowIsLeftOutOnlyWhileCapturesAreGranted) {
    const std::map<std::uint32_t, std::string> titles{{2, ""}, {6, "Notes"}};
    // Window 2 has an empty title and is set aside. Window 9 has no title entry at all, which is
    // not the same as an empty one, so it counts as missing beside the titled 6.
    const auto granted = sortMissingWindows({2, 6, 9}, titles, true);
    EXPECT_EQ(granted.titleless, (WindowIDSet{2}));
    EXPECT_EQ(granted.missing, (WindowIDSet{6, 9}));
    // Without the grant an empty title excuses nothing, and window 2 moves to the missing ones.
    const auto refused = sortMissingWindows({2, 6, 9}, titles, false);
    EXPECT_TRUE(refused.titleless.empty());
    EXPECT_EQ(refused.missing, (WindowIDSet{2, 6, 9}));
}

TEST(WorldModelParity, ListsAndCountsPrintAsTheirReadersExpect) {
    EXPECT_EQ(windowIDListText({}), "[]");
    // The numbers print in ascending order whatever order they were given in.
    EXPECT_EQ(countedWindowIDs({5107, 412}), "2 -> [412, 5107]");
    EXPECT_EQ(ownerCountsText({}), "[:]");
    // Keys 1 and 3 share the name "a", so it is counted twice.
    EXPECT_EQ(ownerCountsText({{1, "a"}, {2, "b"}, {3, "a"}}), "[\"a\": 2, \"b\": 1]");
    // Removing 4, which the first set does not hold, changes nothing.
    EXPECT_EQ(without({1, 2, 3}, {2, 4}), (WindowIDSet{1, 3}));
}

} // namespace
} // namespace vorlane::probes
