// The probes' window control over the simulated desktop: identity tokens and what a token of
// another kind leaves alone, finding windows, the writes' codes (a size beyond a window's
// maximum refused and nothing changed), descriptions, menu presses, the frontmost window's
// token, posted clicks and the settled size read in virtual time.
#include "Probes/Support/WindowControlProbeSupport.h"

#include "tests/Hosting/Services/LiveServicesFixture.h"
#include "tests/Support/RecordingPause.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::AccessibilityValue;
using platform::Point;
using platform::Size;
using test_support::LiveServicesFixture;
using test_support::RecordingPause;
using Support = WindowControlProbeSupport;

class WindowControlProbeSupportTest : public LiveServicesFixture {
protected:
    std::uint32_t addDescribed(platform::SimulatedWindowDescription description) {
        return desktop->addWindow(std::move(description));
    }
    platform::SimulatedWindowDescription described(std::int32_t pid, std::uint32_t number,
                                                   std::string title) {
        platform::SimulatedWindowDescription description;
        description.pid = pid;
        description.number = number;
        description.title = std::move(title);
        return description;
    }
    ProbeWindowHandle handleOf(std::uint32_t number, std::int32_t pid = editorPID) {
        return ProbeWindowHandle{desktop->windowElement(number), pid};
    }
    std::optional<bool> minimized(std::uint32_t number) {
        return Support::isMinimized(live, handleOf(number));
    }
    // The element-tree writes and actions the desktop was asked for, in order.
    std::vector<std::string> treeActions() const {
        std::vector<std::string> seen;
        for (const auto& action : desktop->actions()) {
            if (action.verb == "setAttribute" || action.verb == "perform") {
                seen.push_back(action.target + " " + action.detail);
            }
        }
        return seen;
    }
};

TEST_F(WindowControlProbeSupportTest, ATokenResolvesOnlyAsWindowBundleAndA32BitNumber) {
    addWindow(editorPID, 7, "Notes");
    desktop->setMinimized(7, true);
    const struct {
        std::string token;
        bool resolves;
    } cases[] = {
        {"window:org.example.Editor:7", true},
        // One leading plus reads as the digits without it.
        {"window:org.example.Editor:+7", true},
        // The identifier is not what finds the window once the cache misses: its owner is.
        {"window:org.example.Other:7", true},
        {"window:org.example.Editor:++7", false},
        {"window:org.example.Editor:+", false},
        {"window:org.example.Editor:-7", false},
        {"window:org.example.Editor: 7", false},
        // 2^32 + 7 must not wrap round to window 7.
        {"window:org.example.Editor:4294967303", false},
        {"window:org.example.Editor:", false},
        {"window:org.example.Editor", false},
        {"window::7", false},
        {"window:org.example.Editor:7:1", false},
        {"bundle:org.example.Editor", false},
        {"bundle:org.example.Editor:7", false},
        {"", false},
    };
    for (const auto& c : cases) {
        desktop->setMinimized(7, true);
        desktop->clearActions();
        EXPECT_EQ(Support::raiseByIdentity(live, ItemIdentity{c.token}), c.resolves) << c.token;
        if (c.resolves) {
            EXPECT_EQ(treeActions(),
                      (std::vector<std::string>{"window 7 AXMinimized", "window 7 AXRaise",
                                                "window 7 AXMain"}))
                << c.token;
            EXPECT_EQ(minimized(7), false) << c.token;
        } else {
            // Nothing of any application was asked, not even its window list.
            EXPECT_TRUE(desktop->actions().empty()) << c.token;
            EXPECT_EQ(minimized(7), true) << c.token;
        }
    }
}

TEST_F(WindowControlProbeSupportTest, TheIdentityVerbsActOnTheNamedWindowOnly) {
    addWindow(editorPID, 3, "Notes");
    addWindow(editorPID, 4, "Draft");
    platform::SimulatedWindowDescription bare = described(viewerPID, 9, "No button");
    bare.hasCloseButton = false;
    addDescribed(bare);

    Support::minimizeWindowByIdentity(live, ItemIdentity{"window:org.example.Editor:4"});
    EXPECT_EQ(minimized(4), true);
    EXPECT_EQ(minimized(3), false);

    Support::closeWindowByIdentity(live, ItemIdentity{"window:org.example.Editor:3"});
    Support::closeWindowByIdentity(live, ItemIdentity{"window:org.example.Viewer:9"});
    EXPECT_EQ(Support::resolveWindow(live, editorPID, 3), std::nullopt);
    EXPECT_EQ(Support::resolveWindow(live, editorPID, 4), handleOf(4));
    // Without a close button the window stays.
    EXPECT_EQ(Support::resolveWindow(live, viewerPID, 9), handleOf(9, viewerPID));

    Support::focusWindowByIdentity(live, ItemIdentity{"window:org.example.Viewer:9"});
    EXPECT_EQ(desktop->attribute(desktop->applicationElement(viewerPID), "AXFocusedWindow"),
              AccessibilityValue{desktop->windowElement(9)});
    // A window number nobody owns focuses nothing.
    desktop->clearActions();
    Support::focusWindowByIdentity(live, ItemIdentity{"window:org.example.Viewer:99"});
    EXPECT_TRUE(treeActions().empty());
}

TEST_F(WindowControlProbeSupportTest, FindsTheFirstTheNumberedAndTheFirstFullScreenableWindow) {
    platform::SimulatedWindowDescription palette = described(editorPID, 5, "Palette");
    palette.fullScreenSettable = false;
    addDescribed(palette);
    addWindow(editorPID, 6, "Notes");
    platform::SimulatedWindowDescription unnumbered = described(editorPID, 8, "Unnumbered");
    unnumbered.accessibilityNumber = 0;
    addDescribed(unnumbered);

    EXPECT_EQ(Support::resolveWindow(live, editorPID), handleOf(5));
    EXPECT_EQ(Support::resolveWindow(live, editorPID, 6), handleOf(6));
    EXPECT_EQ(Support::resolveWindow(live, editorPID, 7), std::nullopt);
    EXPECT_EQ(Support::resolveWindow(live, editorPID, 0), std::nullopt);
    EXPECT_EQ(Support::resolveFullscreenableWindow(live, editorPID), handleOf(6));
    EXPECT_EQ(Support::cgWindowID(live, handleOf(6)), 6u);
    EXPECT_EQ(Support::cgWindowID(live, handleOf(8)), std::nullopt);
    EXPECT_TRUE(Support::windowIsPresent(live, editorPID));
    EXPECT_FALSE(Support::windowIsPresent(live, viewerPID));
    EXPECT_EQ(Support::resolveFullscreenableWindow(live, viewerPID), std::nullopt);

    desktop->setWindowNumberLookupAvailable(false);
    EXPECT_EQ(Support::cgWindowID(live, handleOf(6)), std::nullopt);
    EXPECT_EQ(Support::resolveWindow(live, editorPID, 6), std::nullopt);
    // The messaging time-out was set once, before the first application element.
    ASSERT_FALSE(desktop->actions().empty());
    EXPECT_EQ(desktop->actions().front().verb, "setMessagingTimeout");
    EXPECT_EQ(actionsOf("setMessagingTimeout"), std::vector<std::string>{" 500"});
}

TEST_F(WindowControlProbeSupportTest, ASizeBeyondTheWindowsMaximumIsRefusedAndChangesNothing) {
    platform::SimulatedWindowDescription capped = described(editorPID, 4, "Capped");
    capped.bounds = platform::Rect{{100, 100}, {400, 300}};
    capped.maximumSize = Size{500, 400};
    addDescribed(capped);
    const auto handle = handleOf(4);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    const struct {
        Size asked;
        std::int32_t code;
    } cases[] = {
        {{600, 300}, Support::accessibilityFailure}, {{450, 401}, Support::accessibilityFailure},
        {{nan, 300}, Support::accessibilityFailure}, {{500, 400}, Support::accessibilitySuccess},
        {{450, 350}, Support::accessibilitySuccess},
    };
    Size expected{400, 300};
    for (const auto& c : cases) {
        EXPECT_EQ(Support::setSize(live, handle, c.asked), c.code)
            << c.asked.width << "x" << c.asked.height;
        if (c.code == Support::accessibilitySuccess) {
            expected = c.asked;
        }
        EXPECT_EQ(Support::size(live, handle), expected);
    }
    EXPECT_EQ(Support::setPosition(live, handle, Point{30, 40}), Support::accessibilitySuccess);
    EXPECT_EQ(Support::position(live, handle), (Point{30, 40}));
    EXPECT_EQ(Support::setPosition(live, handle, Point{nan, 40}), Support::accessibilityFailure);
    EXPECT_EQ(Support::position(live, handle), (Point{30, 40}));
}

TEST_F(WindowControlProbeSupportTest, FullScreenFocusAndFrontmostWritesAnswerTheirCodes) {
    addWindow(editorPID, 3, "Notes");
    addWindow(editorPID, 4, "Draft");
    platform::SimulatedWindowDescription dialog = described(viewerPID, 9, "Dialog");
    dialog.fullScreenSettable = false;
    addDescribed(dialog);

    EXPECT_EQ(Support::isFullscreen(live, handleOf(4)), false);
    EXPECT_EQ(Support::setFullscreen(live, handleOf(4), true), Support::accessibilitySuccess);
    EXPECT_EQ(Support::isFullscreen(live, handleOf(4)), true);
    EXPECT_EQ(Support::setFullscreen(live, handleOf(4), false), Support::accessibilitySuccess);
    EXPECT_EQ(Support::isFullscreen(live, handleOf(4)), false);
    EXPECT_EQ(Support::setFullscreen(live, handleOf(9, viewerPID), true),
              Support::accessibilityFailure);
    EXPECT_EQ(Support::isFullscreen(live, handleOf(9, viewerPID)), false);

    EXPECT_EQ(Support::makeWindowFocused(live, handleOf(4)), Support::accessibilitySuccess);
    EXPECT_EQ(desktop->attribute(desktop->applicationElement(editorPID), "AXFocusedWindow"),
              AccessibilityValue{desktop->windowElement(4)});
    // Another application's window cannot be this one's focused window.
    EXPECT_EQ(
        Support::makeWindowFocused(live, ProbeWindowHandle{desktop->windowElement(9), editorPID}),
        Support::accessibilityFailure);

    EXPECT_EQ(Support::makeAppFrontmost(live, viewerPID), Support::accessibilitySuccess);
    EXPECT_EQ(desktop->frontmostApplication()->pid, viewerPID);
    desktop->setAccessibilityReadable(editorPID, false);
    EXPECT_EQ(Support::makeAppFrontmost(live, editorPID), Support::accessibilityFailure);
    EXPECT_EQ(desktop->frontmostApplication()->pid, viewerPID);
}

TEST_F(WindowControlProbeSupportTest, ActivatingAHandleBringsItsApplicationForwardThenRaises) {
    addWindow(editorPID, 3, "Notes");
    desktop->setMinimized(3, true);
    desktop->activateApplication(viewerPID);
    desktop->clearActions();
    Support::activate(live, handleOf(3));
    EXPECT_EQ(actionsOf("activate"), std::vector<std::string>{"application 10"});
    EXPECT_EQ(treeActions(), (std::vector<std::string>{"window 3 AXMinimized", "window 3 AXRaise",
                                                       "window 3 AXMain"}));
    EXPECT_EQ(minimized(3), false);
    EXPECT_EQ(desktop->frontmostApplication()->pid, editorPID);
}

TEST_F(WindowControlProbeSupportTest, DescriptionsSayNilForWhatIsMissing) {
    platform::SimulatedWindowDescription bare = described(editorPID, 3, "");
    bare.subrole = std::nullopt;
    addDescribed(bare);
    platform::SimulatedWindowDescription fixed = described(editorPID, 4, "Notes");
    fixed.fullScreenSettable = false;
    addDescribed(fixed);

    EXPECT_EQ(Support::windowDescription(live, handleOf(3)),
              "subrole=nil title=nil fullscreenSettable=true (err 0)");
    EXPECT_EQ(Support::allWindowDescriptions(live, editorPID),
              (std::vector<std::string>{
                  "subrole=nil title=nil fullscreenSettable=true (err 0)",
                  "subrole=AXStandardWindow title=Notes fullscreenSettable=false (err 0)"}));
    EXPECT_TRUE(Support::allWindowDescriptions(live, viewerPID).empty());
    // A window whose application no longer answers: every read fails, the query too.
    desktop->setAccessibilityReadable(editorPID, false);
    EXPECT_EQ(Support::windowDescription(live, handleOf(4)),
              "subrole=nil title=nil fullscreenSettable=false (err -25200)");
}

TEST_F(WindowControlProbeSupportTest, AMenuItemIsSearchedForInTheFirstMenuOfThatTitleOnly) {
    const auto bar = desktop->menuBar(editorPID);
    const auto addMenu = [&](const std::string& title, const std::vector<std::string>& items) {
        const auto entry = desktop->addElement(bar, "AXMenuBarItem", title, {});
        const auto menu = desktop->addElement(entry, "AXMenu", "", {});
        std::vector<platform::AccessibilityElement> made;
        for (const auto& item : items) {
            made.push_back(desktop->addElement(menu, "AXMenuItem", item, {"AXPress"}));
        }
        return made;
    };
    addMenu("Edit", {"New"});
    const auto firstFile = addMenu("File", {"Open", "Close"});
    addMenu("File", {"New"});

    desktop->clearActions();
    EXPECT_FALSE(Support::pressMenuItem(live, editorPID, "File", "New"));
    EXPECT_TRUE(actionsOf("perform").empty());
    EXPECT_FALSE(Support::pressMenuItem(live, editorPID, "file", "Open"));
    EXPECT_FALSE(Support::pressMenuItem(live, editorPID, "Help", "Open"));
    EXPECT_FALSE(Support::pressMenuItem(live, viewerPID, "File", "Open"));
    EXPECT_TRUE(actionsOf("perform").empty());

    EXPECT_TRUE(Support::pressMenuItem(live, editorPID, "File", "Close"));
    ASSERT_EQ(desktop->actions().back().verb, "perform");
    EXPECT_EQ(desktop->actions().back().target,
              "element " + std::to_string(firstFile[1].handle) + " (Close)");
    // An item that refuses the press answers false.
    desktop->addElement(desktop->addElement(desktop->addElement(bar, "AXMenuBarItem", "View", {}),
                                            "AXMenu", "", {}),
                        "AXMenuItem", "Zoom", {});
    EXPECT_FALSE(Support::pressMenuItem(live, editorPID, "View", "Zoom"));
}

TEST_F(WindowControlProbeSupportTest, TheFrontmostTokenNamesTheFocusedWindowOfTheFrontmostApp) {
    EXPECT_EQ(Support::frontmostIdentityToken(live), std::nullopt);
    // A frontmost application without windows has no token.
    desktop->activateApplication(viewerPID);
    EXPECT_EQ(Support::frontmostIdentityToken(live), std::nullopt);
    addWindow(editorPID, 5, "Notes");
    desktop->focusWindow(5);
    EXPECT_EQ(Support::frontmostIdentityToken(live), "window:org.example.Editor:5");
    // Nor one whose focused window cannot tell its number.
    platform::SimulatedWindowDescription unnumbered = described(viewerPID, 6, "Unnumbered");
    unnumbered.accessibilityNumber = 0;
    addDescribed(unnumbered);
    desktop->focusWindow(6);
    EXPECT_EQ(Support::frontmostIdentityToken(live), std::nullopt);
}

TEST_F(WindowControlProbeSupportTest, AClickMovesWaitsPressesWaitsAndReleases) {
    RecordingPause pause;
    // Where each pause falls among the posted events.
    std::vector<std::size_t> postsBeforePause;
    pause.onPause = [&] { postsBeforePause.push_back(actionsOf("post").size()); };

    Support::postLeftClick(live, 120, 45.5, pause);
    Support::postRightClick(live, 8, 9, pause);
    EXPECT_EQ(actionsOf("post"),
              (std::vector<std::string>{
                  "pointer moved at (120.0, 45.5)", "pointer leftDown at (120.0, 45.5)",
                  "pointer leftUp at (120.0, 45.5)", "pointer moved at (8.0, 9.0)",
                  "pointer rightDown at (8.0, 9.0)", "pointer rightUp at (8.0, 9.0)"}));
    EXPECT_EQ(pause.pauses, (std::vector<platform::Duration>{120ms, 60ms, 120ms, 60ms}));
    EXPECT_EQ(postsBeforePause, (std::vector<std::size_t>{1, 2, 4, 5}));

    // Without a way to post, the click still takes its time.
    LiveDesktop without = live;
    without.desktop.pointerEvents = nullptr;
    desktop->clearActions();
    RecordingPause quiet;
    Support::postLeftClick(without, 1, 1, quiet);
    EXPECT_TRUE(actionsOf("post").empty());
    EXPECT_EQ(quiet.elapsed, 180ms);
}

TEST_F(WindowControlProbeSupportTest, TheSettledSizeWaitsForTwoEqualReadsAndNoLongerThanItsBound) {
    platform::SimulatedWindowDescription growing = described(editorPID, 3, "Growing");
    growing.bounds = platform::Rect{{0, 0}, {100, 100}};
    addDescribed(growing);
    const auto element = desktop->windowElement(3);
    const auto widen = [&] {
        desktop->setBounds(
            3, platform::Rect{{0, 0}, {Support::size(live, handleOf(3))->width + 10, 100}});
    };

    // Still growing after every read: the bound of 20 re-reads, half a second, then the last.
    RecordingPause keepsGrowing;
    keepsGrowing.onPause = widen;
    EXPECT_EQ(Support::settledWindowSize(live, element, keepsGrowing), (Size{300, 100}));
    EXPECT_EQ(keepsGrowing.pauses.size(), 20u);
    EXPECT_EQ(keepsGrowing.elapsed, 500ms);

    // Three more steps, then still: the read that repeats the one before it ends the wait.
    RecordingPause settles;
    settles.onPause = [&] {
        if (settles.pauses.size() <= 3) {
            widen();
        }
    };
    EXPECT_EQ(Support::settledWindowSize(live, element, settles), (Size{330, 100}));
    EXPECT_EQ(settles.elapsed, 100ms);

    // A read that fails answers the last good one.
    RecordingPause fails;
    fails.onPause = [&] {
        widen();
        if (fails.pauses.size() == 2) {
            desktop->setAccessibilityReadable(editorPID, false);
        }
    };
    EXPECT_EQ(Support::settledWindowSize(live, element, fails), (Size{340, 100}));
    EXPECT_EQ(fails.pauses.size(), 2u);

    // No first read: nothing, and no wait.
    RecordingPause never;
    EXPECT_EQ(Support::settledWindowSize(live, element, never), std::nullopt);
    EXPECT_TRUE(never.pauses.empty());
}

} // namespace
} // namespace vorlane
