// Finding and pressing the overview's Space tiles in the dock's tree of the simulated desktop.
#include "Hosting/Services/MissionControlSwitch.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using platform::AccessibilityElement;
using Kind = TileMatch::Kind;

constexpr std::int32_t switcherDockPID = 30;

TEST(TileMatchTest, MatchesTitlesExactly) {
    const std::vector<std::optional<std::string>> titles = {"A", "B", std::nullopt};
    EXPECT_EQ(MissionControlSwitch::tileMatch("B", titles), (TileMatch{Kind::unique, 1}));
    EXPECT_EQ(MissionControlSwitch::tileMatch("C", titles), (TileMatch{Kind::none, 0}));
    EXPECT_EQ(MissionControlSwitch::tileMatch("A", {"A", "A"}), (TileMatch{Kind::ambiguous, 2}));
    EXPECT_EQ(MissionControlSwitch::tileMatch("a", titles).kind, Kind::none);
}

class MissionControlSwitchTest : public ::testing::Test {
protected:
    // The dock's tree down to the Spaces list; returns the list.
    AccessibilityElement buildPath() {
        desktop->addApplication(switcherDockPID, std::string("com.apple.dock"));
        auto parent = desktop->applicationElement(switcherDockPID);
        for (const char* level : {"mc", "mc.display", "mc.spaces", "mc.spaces.list"}) {
            parent = desktop->addElement(parent, "AXGroup", "", {});
            desktop->setIdentifier(parent, level);
        }
        return parent;
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    MissionControlSwitch overview{desktop, desktop};
};

TEST_F(MissionControlSwitchTest, WithoutADockNothingIsFoundOrPressed) {
    EXPECT_EQ(overview.dockProcessIdentifier(), std::nullopt);
    EXPECT_FALSE(overview.isShowing());
    EXPECT_EQ(overview.pressTile("Desktop 1"),
              (TilePressOutcome{TilePressOutcome::Kind::notFound, 0}));
    EXPECT_FALSE(overview.pressTile(std::size_t{0}));
}

TEST_F(MissionControlSwitchTest, PressesTheOneTileWithTheTitleAndNoneOfTwo) {
    const auto list = buildPath();
    desktop->addElement(list, "AXButton", "Desktop 1", {"AXPress"});
    desktop->addElement(list, "AXButton", "Editor", {"AXPress"});
    desktop->addElement(list, "AXButton", "Editor", {"AXPress"});
    desktop->addElement(list, "AXButton", "Broken", {});
    EXPECT_TRUE(overview.isShowing());

    EXPECT_EQ(overview.pressTile("Desktop 1").kind, TilePressOutcome::Kind::pressed);
    EXPECT_EQ(overview.pressTile("Editor"),
              (TilePressOutcome{TilePressOutcome::Kind::ambiguous, 2}));
    EXPECT_EQ(overview.pressTile("Broken").kind, TilePressOutcome::Kind::pressFailed);
    EXPECT_EQ(overview.pressTile("Nowhere").kind, TilePressOutcome::Kind::notFound);
    std::size_t accepted = 0;
    for (const auto& action : desktop->actions()) {
        accepted += action.accepted ? 1 : 0;
    }
    EXPECT_EQ(accepted, 1u) << "only the unique tile was pressed";
}

TEST_F(MissionControlSwitchTest, PressesByPositionWithinTheList) {
    const auto list = buildPath();
    desktop->addElement(list, "AXButton", "Desktop 1", {"AXPress"});
    desktop->addElement(list, "AXButton", "Desktop 2", {"AXPress"});
    EXPECT_TRUE(overview.pressTile(std::size_t{1}));
    EXPECT_FALSE(overview.pressTile(std::size_t{2})) << "a position equal to the count";
}

TEST_F(MissionControlSwitchTest, FollowsTheFirstChildWhereTwoShareAnIdentifier) {
    desktop->addApplication(switcherDockPID, std::string("com.apple.dock"));
    const auto root = desktop->applicationElement(switcherDockPID);
    const auto first = desktop->addElement(root, "AXGroup", "first", {});
    desktop->setIdentifier(first, "mc");
    const auto second = desktop->addElement(root, "AXGroup", "second", {});
    desktop->setIdentifier(second, "mc");
    EXPECT_EQ(overview.element({"mc"}, root), first);
    EXPECT_EQ(overview.element({"mc", "mc.display"}, root), std::nullopt);
}

} // namespace
} // namespace vorlane
