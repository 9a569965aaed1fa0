#include "Platform/UI/Screens.h"

#include <gtest/gtest.h>

namespace vorlane::platform {
namespace {

TEST(QtScreensTest, ReportsScreensBottomLeftAboutThePrimarysHeight) {
    const QtScreens live;
    const auto screens = live.screens();
    ASSERT_EQ(screens.size(), 2u) << "the test program's offscreen layout has two screens";
    EXPECT_EQ(screens[0].identifier, "Left");
    EXPECT_EQ(screens[0].frame, (Rect{{0, 0}, {1000, 700}}));
    EXPECT_EQ(screens[0].backingScale, 1.0);
    // Toolkit (1000, -200) to (1800, 400), y down: its bottom edge is 300 above the primary's.
    EXPECT_EQ(screens[1].identifier, "Right");
    EXPECT_EQ(screens[1].frame, (Rect{{1000, 300}, {800, 600}}));
    EXPECT_EQ(screens[1].backingScale, 2.0);
    EXPECT_EQ(live.primary(), screens[0]);
    EXPECT_EQ(live.main(), screens[0]) << "no window has the focus";
    EXPECT_EQ(live.screenOf(Rect{{1500, 400}, {10, 10}}), screens[1]);
    EXPECT_EQ(live.screenOf(Rect{{950, 350}, {200, 10}}), screens[1]) << "most of it is right";
    EXPECT_EQ(live.screenOf(Rect{{950, 350}, {90, 10}}), screens[0]);
    EXPECT_FALSE(live.screenOf(Rect{{0, -100}, {50, 50}}));
}

Screen screen(std::string id, Rect frame) {
    return Screen{frame, frame, 1.0, std::move(id)};
}

TEST(SimulatedScreensTest, TellsObserversOfRealChangesUntilTheirTokenIsDisposed) {
    SimulatedScreens screens({screen("a", {{0, 0}, {100, 100}})});
    int changes = 0;
    auto token = screens.onChange([&] { ++changes; });
    screens.setScreens({screen("a", {{0, 0}, {100, 100}})});
    EXPECT_EQ(changes, 0);
    screens.setScreens({screen("a", {{0, 0}, {100, 100}}), screen("b", {{100, 0}, {50, 50}})});
    EXPECT_EQ(changes, 1);
    screens.setMain("b");
    EXPECT_EQ(screens.main()->identifier, "b");
    screens.setMain("gone");
    EXPECT_EQ(screens.main()->identifier, "a");
    token->dispose();
    screens.setScreens({});
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(screens.primary());
    EXPECT_FALSE(screens.main());
}

} // namespace
} // namespace vorlane::platform
