// Reading the Space list over the simulated desktop: kinds, order, the current Space, odd and
// missing values, other displays, and the windows of a Space from the query or the list.
#include "Hosting/World/SpaceEnumeration.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::SimulatedDesktop;
using platform::SimulatedSpaceDescription;

SimulatedSpaceDescription spaceSpec(std::int64_t id, std::optional<std::int64_t> type) {
    SimulatedSpaceDescription description;
    description.managedSpaceID = id;
    description.type = type;
    description.id64 = static_cast<std::uint64_t>(id);
    return description;
}

class SpaceEnumerationTest : public ::testing::Test {
protected:
    std::shared_ptr<SimulatedDesktop> desktop = SimulatedDesktop::create();
    SpaceEnumeration spaces{desktop->services().spaces};
};

TEST_F(SpaceEnumerationTest, WithoutASpaceListEverythingIsEmptyOrAbsent) {
    desktop->addDesktopSpace();
    desktop->setSpaceListReadable(false);

    EXPECT_TRUE(spaces.spaceSummaries().empty());
    EXPECT_TRUE(spaces.orderedDesktopSpaceIDs().empty());
    EXPECT_EQ(spaces.currentSpaceID(), std::nullopt);
    EXPECT_EQ(spaces.windowIDs("1"), std::nullopt);
    EXPECT_TRUE(spaces.listedWindowIDs("1").empty());
}

TEST_F(SpaceEnumerationTest, TellsDesktopsFromFullScreenSpacesByType) {
    struct Case {
        std::optional<std::int64_t> type;
        bool fullscreen;
    };
    const std::vector<Case> cases = {{0, false}, {std::nullopt, false}, {4, true}, {-1, true}};
    std::int64_t id = 1;
    for (const auto& each : cases) {
        desktop->addSpace(spaceSpec(id++, each.type));
    }
    const auto summaries = spaces.spaceSummaries();
    ASSERT_EQ(summaries.size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(summaries[index].isFullscreen, cases[index].fullscreen) << index;
        EXPECT_EQ(summaries[index].type, cases[index].type) << index;
        EXPECT_EQ(summaries[index].id, std::to_string(index + 1));
    }
    EXPECT_EQ(spaces.orderedDesktopSpaceIDs(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(SpaceEnumerationTest, KeepsOnlyTheFullScreenNumbersThatFitTheirRanges) {
    struct Case {
        std::optional<std::int64_t> window;
        std::optional<std::int64_t> pid;
        std::optional<std::uint32_t> expectedWindow;
        std::optional<std::int32_t> expectedPID;
    };
    const std::vector<Case> cases = {
        {4294967295, 2147483647, 4294967295u, 2147483647},
        {4294967296, 2147483648, std::nullopt, std::nullopt},
        {-1, -2147483648LL, std::nullopt, -2147483647 - 1},
        {0, -2147483649LL, 0u, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    std::int64_t id = 1;
    for (const auto& each : cases) {
        auto description = spaceSpec(id++, 4);
        description.fullscreenWindowNumber = each.window;
        description.ownerPID = each.pid;
        desktop->addSpace(description);
    }
    const auto summaries = spaces.spaceSummaries();
    ASSERT_EQ(summaries.size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(summaries[index].fullscreenWindowID, cases[index].expectedWindow) << index;
        EXPECT_EQ(summaries[index].ownerPID, cases[index].expectedPID) << index;
    }
}

TEST_F(SpaceEnumerationTest, LeavesOutEntriesWithoutANumber) {
    desktop->addDesktopSpace();
    SimulatedSpaceDescription unnumbered;
    desktop->addSpace(unnumbered);
    desktop->addDesktopSpace();

    EXPECT_EQ(spaces.orderedDesktopSpaceIDs(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(SpaceEnumerationTest, SummarisesTheFirstDisplayButFindsSpacesOnAnyDisplay) {
    desktop->addDesktopSpace();
    auto other = spaceSpec(7, 0);
    other.display = 1;
    other.extraWindows = {70, 71};
    desktop->addSpace(other);

    EXPECT_EQ(spaces.orderedDesktopSpaceIDs(), (std::vector<std::string>{"1"}));
    const auto found = spaces.spaceDictionary("7");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->managedSpaceID, 7);
    EXPECT_EQ(spaces.listedWindowIDs("7"), (std::vector<std::uint32_t>{70, 71}));
    EXPECT_EQ(spaces.spaceDictionary("8"), std::nullopt);
}

TEST_F(SpaceEnumerationTest, TheCurrentSpaceIsTheFirstDisplays) {
    desktop->addDesktopSpace();
    const auto second = desktop->addDesktopSpace();
    EXPECT_EQ(spaces.currentSpaceID(), "1");
    desktop->setCurrentSpace(second);
    EXPECT_EQ(spaces.currentSpaceID(), "2");
}

TEST_F(SpaceEnumerationTest, ASpaceWithoutId64FallsBackToItsListedWindows) {
    desktop->addApplication(10, std::string("org.example.Editor"));
    auto plain = spaceSpec(1, 0);
    plain.id64.reset();
    desktop->addSpace(plain);
    desktop->setCurrentSpace(1);
    platform::SimulatedWindowDescription window;
    window.pid = 10;
    window.number = 5;
    desktop->addWindow(window);

    EXPECT_EQ(spaces.windowIDs("1"), std::nullopt);
    EXPECT_EQ(spaces.listedWindowIDs("1"), (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(spaces.windowIDsWithFallback("1"), (std::vector<std::uint32_t>{5}));
}

TEST_F(SpaceEnumerationTest, WithoutTheWindowQueryTheListedWindowsServe) {
    desktop->addApplication(10, std::string("org.example.Editor"));
    desktop->addDesktopSpace();
    platform::SimulatedWindowDescription window;
    window.pid = 10;
    window.number = 5;
    desktop->addWindow(window);
    EXPECT_EQ(spaces.windowIDs("1"), (std::vector<std::uint32_t>{5}));

    desktop->setSpaceWindowQueryAvailable(false);
    EXPECT_EQ(spaces.windowIDs("1"), std::nullopt);
    EXPECT_EQ(spaces.windowIDsWithFallback("1"), (std::vector<std::uint32_t>{5}));
}

TEST_F(SpaceEnumerationTest, DropsWindowNumbersOutside32BitsFromBothLists) {
    auto space = spaceSpec(1, 0);
    space.extraWindows = {3, 4294967295, 4294967296, -1};
    desktop->addSpace(space);

    EXPECT_EQ(spaces.windowIDs("1"), (std::vector<std::uint32_t>{3, 4294967295u}));
    EXPECT_EQ(spaces.listedWindowIDs("1"), (std::vector<std::uint32_t>{3, 4294967295u}));
}

} // namespace
} // namespace vorlane
