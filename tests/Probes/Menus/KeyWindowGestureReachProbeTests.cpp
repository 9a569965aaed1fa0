#include "Probes/Menus/KeyWindowGestureReachProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::key_window_gestures {
namespace {

using platform::Point;
using platform::Rect;
using platform::Screen;

TEST(KeyWindowGestureLines, TheVerdictJoinsTheFailedCriteriaWithoutSpaces) {
    EXPECT_EQ(verdict({}), (std::pair<std::string, int>{
                               "OK KEY-WINDOW-GESTURES every gesture answers in app and out", 0}));
    EXPECT_EQ(verdict({"entry-in-app-press-opens-a-session", "peek-hover-in-app-reveals"}),
              (std::pair<std::string, int>{"FAIL KEY-WINDOW-GESTURES failed: "
                                           "entry-in-app-press-opens-a-session,"
                                           "peek-hover-in-app-reveals",
                                           1}));
}

TEST(KeyWindowGestureLines, TheKeyLineNamesTheBlindSpotAndTheActiveState) {
    EXPECT_EQ(achievedLine(true, false),
              "PROBE key-window-achieved: YES (the in-app legs below run with a window of this "
              "app holding key)");
    EXPECT_EQ(achievedLine(false, false),
              "PROBE key-window-achieved: NO (BLIND SPOT: the window server refused activation, "
              "so the in-app legs below measure the local vector without that state, "
              "active=false)");
    EXPECT_TRUE(achievedLine(false, true).ends_with("active=true)"));
}

TEST(KeyWindowGestureLines, TheVoidLineListsEveryRenderedIdentity) {
    EXPECT_EQ(voidLine("app.vorlane.app", {"window:app.other:1", "bundle:app.more"}),
              "FAIL KEY-WINDOW-GESTURES VOID: no rendered item resolved app.vorlane.app, so the "
              "hover leg has no subject; rendered=window:app.other:1,bundle:app.more");
    EXPECT_TRUE(voidLine("app.vorlane.app", {}).ends_with("rendered="));
}

TEST(KeyWindowGestureLines, TheOffBarPointStaysOnAScreen) {
    const std::vector<Screen> screens = {
        Screen{.frame = Rect{{0, 0}, {1440, 900}}, .visibleFrame = Rect{{0, 0}, {1440, 875}}}};
    // A bar high on the screen: straight below the item.
    EXPECT_EQ(offBarPoint(Rect{{100, 800}, {48, 48}}, screens), (Point{124, 400}));
    // A bar at the bottom edge: below would leave every screen, so the point lies above.
    EXPECT_EQ(offBarPoint(Rect{{100, 4}, {48, 48}}, screens), (Point{124, 452}));
    EXPECT_EQ(offBarPoint(Rect{{100, 4}, {48, 48}}, {}), (Point{124, 452}));
}

} // namespace
} // namespace vorlane::probes::key_window_gestures
