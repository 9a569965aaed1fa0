// The simulated desktop as a desktop: what its window list and Space list say as it is
// scripted, its element trees and menus, the actions it records and carries out, the workspace
// events it announces, and captures on virtual time.
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;

// Each test scripts a SimulatedDesktop through calls such as addWindow, setMinimized or
// terminateApplication, then reads the outcome back through its queries, its recorded actions or
// its events. The fixture prepares two desktop Spaces and application 10, with the first Space
// current, and the tests build on that state. GoogleTest constructs a new fixture object per test,
// so window numbers, Space identifiers and recorded actions start afresh each time. Time-dependent
// results move only when a test drives the executor inherited from ExecutorFixture.
class SimulatedDesktopTest : public test_support::ExecutorFixture {
protected:
    // Order matters here: the Space added first is the current one, which several tests rely on
    // without selecting it, and application 10 must exist before any window is added, because
    // addWindow throws for an unknown pid.
    void SetUp() override {
        ExecutorFixture::SetUp();
        first = desktop->addDesktopSpace();
        second = desktop->addDesktopSpace();
        desktop->addApplication(10, std::string("org.example.Editor"));
    }

    // With no Spaces named the window lands on the current Space, as the first test shows. The
    // number is left for the desktop to assign; the first window of a test gets 1, which the
    // expected action targets spell out.
    std::uint32_t addWindow(std::vector<std::int64_t> spaces = {}) {
        SimulatedWindowDescription description;
        description.pid = 10;
        description.title = "Window";
        description.spaces = std::move(spaces);
        return desktop->addWindow(description);
    }

    // Keeps the order in which the desktop lists its windows, so comparisons against the result
    // check order as well as membership. The list stays in a local so that it outlives the loop
    // over its contents.
    std::vector<std::int64_t> onScreenNumbers() const {
        std::vector<std::int64_t> numbers;
        const auto list = desktop->windowList(WindowListScope::onScreen);
        for (const auto& entry : *list) {
            numbers.push_back(*entry.number);
        }
        return numbers;
    }

    std::shared_ptr<SimulatedDesktop> desktop = SimulatedDesktop::create();
    // Identifiers of the two Spaces, valid only once SetUp has run. The second one is 2 in a fresh
    // desktop, which is why an expected action can name "space 2".
    std::int64_t first = 0;
    std::int64_t second = 0;
};

TEST_F(SimulatedDesktopTest, WindowsAreOnScreenOnTheirDesktopUnlessMinimized) {
    const auto here = addWindow();
    const auto there = addWindow({second});
    const auto minimized = addWindow();
    // A minimized window drops out of the on-screen list but still belongs to its Space, so it is
    // counted among all windows and reported by windowsOnSpaces below.
    desktop->setMinimized(minimized, true);

    EXPECT_EQ(onScreenNumbers(), (std::vector<std::int64_t>{here}));
    EXPECT_EQ(desktop->windowList(WindowListScope::all)->size(), 3u);
    desktop->setCurrentSpace(second);
    EXPECT_EQ(onScreenNumbers(), (std::vector<std::int64_t>{there}));
    // The Space query takes unsigned identifiers while the fixture keeps signed ones, hence the
    // cast.
    EXPECT_EQ(desktop->windowsOnSpaces({static_cast<std::uint64_t>(first)}),
              (std::vector<std::int64_t>{here, minimized}));
    EXPECT_EQ(desktop->spacesOfWindows({there}), (std::vector<std::int64_t>{second}));
}

TEST_F(SimulatedDesktopTest, HidingMinimizesTheWindowsAndShowingRestoresOnlyThoseItMinimized) {
    const auto open = addWindow();
    const auto alreadyMinimized = addWindow();
    // Minimized before the application is hidden, so unhide has a window that it must leave alone:
    // the desktop has to remember which windows hide itself minimized.
    desktop->setMinimized(alreadyMinimized, true);
    desktop->addApplication(20, std::string("org.example.Viewer"));
    SimulatedWindowDescription other;
    other.pid = 20;
    other.title = "Other";
    // Belongs to application 20, which proves that hiding application 10 touches only its own
    // windows.
    const auto bystander = desktop->addWindow(other);
    // Reads the state through the element attribute instead of the window list. std::get throws if
    // the attribute holds something other than a bool, which would fail the test.
    const auto minimized = [&](std::uint32_t number) {
        return std::get<bool>(*desktop->attribute(desktop->windowElement(number), "AXMinimized"));
    };

    EXPECT_TRUE(desktop->hide(10));
    EXPECT_TRUE(desktop->isHidden(10));
    EXPECT_TRUE(minimized(open));
    EXPECT_TRUE(minimized(alreadyMinimized));
    EXPECT_FALSE(minimized(bystander));
    EXPECT_EQ(onScreenNumbers(), (std::vector<std::int64_t>{bystander}));

    EXPECT_TRUE(desktop->unhide(10));
    EXPECT_FALSE(desktop->isHidden(10));
    EXPECT_FALSE(minimized(open));
    EXPECT_TRUE(minimized(alreadyMinimized));
    // The application is already visible, so a second unhide reports false, as does hiding a pid
    // that was never added.
    EXPECT_FALSE(desktop->unhide(10));
    EXPECT_FALSE(desktop->hide(99));
}

TEST_F(SimulatedDesktopTest, FullScreenMovesAWindowToASpaceOfItsOwnAndBack) {
    const auto window = addWindow();
    const auto other = addWindow();
    // Going full screen creates a Space and makes it current in one step; the returned identifier
    // is what the checks below look for.
    const auto space = desktop->setFullScreen(window, true);

    EXPECT_EQ(desktop->currentSpace(), space);
    EXPECT_EQ(onScreenNumbers(), (std::vector<std::int64_t>{window}));
    const auto displays = desktop->managedDisplaySpaces();
    ASSERT_TRUE(displays.has_value());
    const auto& spaces = *displays->front().spaces;
    // The two fixture Spaces plus the new one. It sits at index 1, between first and second,
    // because the window left first.
    ASSERT_EQ(spaces.size(), 3u);
    EXPECT_EQ(spaces[1].managedSpaceID, space) << "placed after the Space it left";
    EXPECT_EQ(spaces[1].type, 4);
    EXPECT_EQ(spaces[1].fullscreenWindowNumber, window);
    EXPECT_EQ(spaces[1].ownerPID, 10);
    EXPECT_EQ(spaces[0].windows, (std::vector<std::int64_t>{other}));
    EXPECT_EQ(displays->front().currentSpace->managedSpaceID, space);

    // Leaving full screen returns the window to the Space it came from, makes that Space current
    // again and removes the extra one, so the count falls from 3 to 2.
    desktop->setFullScreen(window, false);
    EXPECT_EQ(desktop->currentSpace(), first);
    // The window is listed ahead of the other one again, although it came back to the Space later.
    EXPECT_EQ(onScreenNumbers(), (std::vector<std::int64_t>{window, other}));
    EXPECT_EQ(desktop->managedDisplaySpaces()->front().spaces->size(), 2u);
}

TEST_F(SimulatedDesktopTest, RecordsEveryActionItIsAskedAndCarriesOutTheOnesItAccepts) {
    const auto window = addWindow();
    desktop->addApplication(20, std::string("org.example.Viewer"));
    // Puts application 20 in front so that the raise below has a visible effect: the owner of the
    // raised window, application 10, becomes frontmost.
    desktop->activateApplication(20);
    const auto element = desktop->windowElement(window);

    EXPECT_TRUE(desktop->performAction(element, "AXRaise"));
    EXPECT_EQ(desktop->frontmostApplication()->pid, 10);
    // A window element does not accept AXPress. The call returns false and changes nothing, yet it
    // still gets an entry in the record.
    EXPECT_FALSE(desktop->performAction(element, "AXPress"));
    EXPECT_TRUE(desktop->setAttribute(element, "AXMinimized", AccessibilityValue{true}));
    // Writing AXMinimized has the same effect on the on-screen list as the scripting call
    // setMinimized.
    EXPECT_TRUE(onScreenNumbers().empty());
    EXPECT_FALSE(desktop->switchToSpace(99));
    EXPECT_TRUE(desktop->switchToSpace(second));
    EXPECT_EQ(desktop->currentSpace(), second);

    // The comparison covers the whole record in order, so it also shows that scripting calls such
    // as activateApplication, and plain reads, leave no entry. The last field tells whether the
    // action was accepted; the value written to an attribute is not part of the entry.
    EXPECT_EQ(desktop->actions(), (std::vector<SimulatedAction>{
                                      {"perform", "window 1", "AXRaise", true},
                                      {"perform", "window 1", "AXPress", false},
                                      {"setAttribute", "window 1", "AXMinimized", true},
                                      {"switchSpace", "space 99", "", false},
                                      {"switchSpace", "space 2", "", true},
                                  }));
}

TEST_F(SimulatedDesktopTest, PositionAndSizeWritesAskForAFrameInsideTheScreensVisibleFrame) {
    // Two screens side by side, the first with a panel along its top, the second with one along
    // its bottom.
    const std::vector<ScreenArea> screens{
        {Rect{{0, 0}, {1440, 900}}, Rect{{0, 25}, {1440, 875}}},
        {Rect{{1440, 0}, {1024, 768}}, Rect{{1440, 0}, {1024, 700}}},
    };
    // One write to one window. The window starts at the before frame, and after is the whole frame
    // expected, so a size write that also shifts the origin is checked too. An empty maximum sets
    // no limit on the size.
    struct Case {
        const char* what;
        std::vector<ScreenArea> screens;
        Rect before;
        std::optional<Size> maximum;
        const char* attribute;
        AccessibilityValue value;
        bool accepted;
        Rect after;
    };
    // The first visible frame spans x 0 to 1440 and y 25 to 900. Widening to 800 at x 900 would
    // end at 1700, so the origin moves to 1440 - 800 = 640. Moving an 800 by 600 window to (1000,
    // 800) gives x 640 and y 900 - 600 = 300. Fitting comes before the maximum: 5440 by 4900
    // becomes 1440 by 875, which passes a limit of 1500 by 1000 but is refused under 1000 by 800,
    // leaving the frame untouched.
    const std::vector<Case> cases{
        {"a size inside is taken as asked", screens, Rect{{100, 100}, {800, 600}}, std::nullopt,
         "AXSize", Size{1000, 700}, true, Rect{{100, 100}, {1000, 700}}},
        {"a move inside is taken as asked", screens, Rect{{100, 100}, {800, 600}}, std::nullopt,
         "AXPosition", Point{300, 200}, true, Rect{{300, 200}, {800, 600}}},
        {"a size larger than the screen is the visible frame", screens,
         Rect{{100, 100}, {800, 600}}, std::nullopt, "AXSize", Size{5440, 4900}, true,
         Rect{{0, 25}, {1440, 875}}},
        {"a size that runs off the right edge moves the window back", screens,
         Rect{{900, 100}, {400, 300}}, std::nullopt, "AXSize", Size{800, 300}, true,
         Rect{{640, 100}, {800, 300}}},
        {"a move under the panel stops at it", screens, Rect{{100, 100}, {800, 600}}, std::nullopt,
         "AXPosition", Point{100, 0}, true, Rect{{100, 25}, {800, 600}}},
        {"a move past the far corner keeps the size and the whole window on the screen", screens,
         Rect{{100, 100}, {800, 600}}, std::nullopt, "AXPosition", Point{1000, 800}, true,
         Rect{{640, 300}, {800, 600}}},
        {"a window on the second screen keeps to that screen", screens,
         Rect{{1600, 100}, {400, 300}}, std::nullopt, "AXSize", Size{2000, 2000}, true,
         Rect{{1440, 0}, {1024, 700}}},
        {"the maximum holds the size that fits, not the one asked", screens,
         Rect{{100, 100}, {800, 600}}, Size{1500, 1000}, "AXSize", Size{5440, 4900}, true,
         Rect{{0, 25}, {1440, 875}}},
        {"a fitted size beyond the maximum is still refused", screens, Rect{{100, 100}, {800, 600}},
         Size{1000, 800}, "AXSize", Size{5440, 4900}, false, Rect{{100, 100}, {800, 600}}},
        {"with no screen a write is taken as asked",
         {},
         Rect{{100, 100}, {800, 600}},
         std::nullopt,
         "AXSize",
         Size{5440, 4900},
         true,
         Rect{{100, 100}, {5440, 4900}}},
    };
    for (const auto& c : cases) {
        // A separate desktop per case, not the fixture's, so screens and windows from one row
        // cannot influence the next.
        const auto simulated = SimulatedDesktop::create();
        simulated->addApplication(10, std::string("org.example.Editor"));
        simulated->setScreenAreas(c.screens);
        SimulatedWindowDescription description;
        description.pid = 10;
        description.bounds = c.before;
        description.maximumSize = c.maximum;
        const auto window = simulated->addWindow(description);
        const auto element = simulated->windowElement(window);

        EXPECT_EQ(simulated->setAttribute(element, c.attribute, c.value), c.accepted) << c.what;
        const auto position = simulated->attribute(element, "AXPosition");
        const auto size = simulated->attribute(element, "AXSize");
        // Guards the dereferences below. A fatal assertion returns from the test body, so a
        // failure here also skips the remaining cases.
        ASSERT_TRUE(position && size) << c.what;
        // The extra parentheses keep the preprocessor from splitting the braced Rect at its comma
        // into separate macro arguments.
        EXPECT_EQ((Rect{std::get<Point>(*position), std::get<Size>(*size)}), c.after) << c.what;
    }
}

TEST_F(SimulatedDesktopTest, ApplicationMenusAreElementTreesWithPressableItems) {
    const auto bar = desktop->menuBar(10);
    // Elements are attached to the parent given first. The bar item gets an empty action list,
    // while the menu item below lists AXPress and can therefore be pressed.
    const auto file = desktop->addElement(bar, "AXMenuBarItem", "File", {});
    const auto close = desktop->addElement(file, "AXMenuItem", "Close", {"AXPress"});
    const auto app = desktop->applicationElement(10);

    EXPECT_EQ(desktop->attribute(app, "AXMenuBar"), AccessibilityValue{bar});
    EXPECT_EQ(desktop->attribute(bar, "AXChildren"),
              AccessibilityValue{std::vector<AccessibilityElement>{file}});
    EXPECT_EQ(desktop->attribute(close, "AXTitle"), AccessibilityValue{std::string("Close")});
    EXPECT_EQ(desktop->actionNames(close), (std::vector<std::string>{"AXPress"}));
    EXPECT_TRUE(desktop->performAction(close, "AXPress"));
    // The target is built from the handle because the desktop assigns it; the title follows in
    // parentheses.
    EXPECT_EQ(desktop->actions().back().target,
              "element " + std::to_string(close.handle) + " (Close)");

    // An application that does not answer fails every read through its elements.
    desktop->setAccessibilityReadable(10, false);
    EXPECT_EQ(desktop->attribute(close, "AXTitle"), std::nullopt);
    EXPECT_EQ(desktop->attribute(app, "AXWindows"), std::nullopt);
    EXPECT_FALSE(desktop->performAction(close, "AXPress"));
}

TEST_F(SimulatedDesktopTest, AnnouncesWorkspaceEventsUntilTheTokenIsDisposed) {
    std::vector<WorkspaceEvent> events;
    const auto token =
        desktop->observe([&](const WorkspaceEvent& event) { events.push_back(event); });
    desktop->addApplication(20, std::string("org.example.Viewer"));
    desktop->activateApplication(20);
    desktop->setCurrentSpace(second);
    desktop->terminateApplication(20);
    // The Space change after this line must not arrive, which is why exactly four events are
    // expected although five changes are made.
    token->dispose();
    desktop->setCurrentSpace(first);

    // The terminated event still describes the application, even though runningApplication no
    // longer finds it. A Space change carries no application at all.
    const RunningApplication viewer{20, std::string("org.example.Viewer")};
    EXPECT_EQ(events, (std::vector<WorkspaceEvent>{
                          {WorkspaceEventKind::launched, viewer},
                          {WorkspaceEventKind::activated, viewer},
                          {WorkspaceEventKind::activeSpaceChanged, std::nullopt},
                          {WorkspaceEventKind::terminated, viewer},
                      }));
    EXPECT_EQ(desktop->frontmostApplication(), std::nullopt);
    EXPECT_EQ(desktop->runningApplication(20), std::nullopt);
}

TEST_F(SimulatedDesktopTest, CapturesTakeTheirDelayOnVirtualTimeAndFailForMissingPictures) {
    const auto window = addWindow();
    desktop->setCaptureDelay(30ms);
    auto pending = desktop->captureImage(window, CaptureVariant{true, true});
    // One millisecond short of the 30 ms delay the capture is still pending; the next single
    // millisecond reaches 30 and completes it.
    executor.advanceBy(29ms);
    EXPECT_FALSE(pending.isReady());
    executor.advanceBy(1ms);
    ASSERT_TRUE(pending.isReady());
    // The window was added without bounds or a picture, and its capture equals the drawn picture
    // of 64 by 48.
    EXPECT_EQ(pending.result(), SimulatedDesktop::drawnPicture(64, 48));
    EXPECT_EQ(desktop->actions().back(),
              (SimulatedAction{"capture", "window 1", "ignoresFraming nominalResolution", true}));

    desktop->setCaptureDelay(0ms);
    // Here the window exists but has no picture, while 77 below names no window; both captures
    // finish with an empty result instead of throwing.
    desktop->setPicture(window, std::nullopt);
    EXPECT_EQ(finish(desktop->captureImage(window, CaptureVariant{})), std::nullopt);
    EXPECT_EQ(finish(desktop->captureImage(77, CaptureVariant{})), std::nullopt);
}

TEST_F(SimulatedDesktopTest, RefusesScriptsThatNameWhatDoesNotExist) {
    SimulatedWindowDescription orphan;
    orphan.pid = 99;
    // Scripting calls throw for names that do not exist, unlike the desktop's own actions, which
    // return false: setCurrentSpace(42) throws here, whereas switchToSpace(99) is merely refused
    // and recorded in an earlier test.
    EXPECT_THROW(desktop->addWindow(orphan), std::invalid_argument);
    const auto window = addWindow();
    SimulatedWindowDescription duplicate;
    duplicate.pid = 10;
    // Reusing a number already taken is rejected even though the pid is valid.
    duplicate.number = window;
    EXPECT_THROW(desktop->addWindow(duplicate), std::invalid_argument);
    EXPECT_THROW(desktop->setCurrentSpace(42), std::invalid_argument);
    EXPECT_THROW(desktop->removeWindow(77), std::invalid_argument);
}

TEST_F(SimulatedDesktopTest, PostsMinimizeDeminimizeAndDestroyNotificationsToObservers) {
    const auto window = addWindow();
    std::vector<std::string> seen;
    auto token = desktop->observeNotifications(
        10, {"AXWindowMiniaturized", "AXUIElementDestroyed"},
        [&](const AccessibilityElement& element, std::string_view name) {
            // The element must still resolve to its number while the destroy notification is
            // delivered; otherwise the entry would end in 0 and not match.
            seen.push_back(std::string(name) + " " +
                           std::to_string(desktop->windowNumber(element).value_or(0)));
        });
    ASSERT_TRUE(token);
    desktop->setMinimized(window, true);
    // Repeats the state the window already has, so it posts nothing. Restoring it on the next line
    // is a real change, but its notification name was not subscribed.
    desktop->setMinimized(window, true);
    desktop->setMinimized(window, false);
    desktop->removeWindow(window);
    EXPECT_EQ(seen, (std::vector<std::string>{"AXWindowMiniaturized " + std::to_string(window),
                                              "AXUIElementDestroyed " + std::to_string(window)}))
        << "only subscribed names, and only real changes";
    token->dispose();
    // A new window changes state after disposal, and the count stays at 2.
    desktop->setMinimized(addWindow(), true);
    EXPECT_EQ(seen.size(), 2u);
    // Observing an application that does not exist yields a null token, so callers have to test
    // the token before using it.
    EXPECT_EQ(desktop->observeNotifications(99, {"AXWindowMiniaturized"}, {}), nullptr);
}

TEST_F(SimulatedDesktopTest, ClosesThroughTheCloseButtonAndFocusesThroughAttributes) {
    const auto kept = addWindow();
    const auto closed = addWindow();
    // The close button is an element of its own, reached through an attribute of the window;
    // pressing it removes that window and leaves only the kept one.
    const auto button = desktop->attribute(desktop->windowElement(closed), "AXCloseButton");
    ASSERT_TRUE(button && std::holds_alternative<AccessibilityElement>(*button));
    EXPECT_TRUE(desktop->performAction(std::get<AccessibilityElement>(*button), "AXPress"));
    EXPECT_EQ(desktop->windowList(WindowListScope::all)->size(), 1u);

    EXPECT_TRUE(desktop->setAttribute(desktop->applicationElement(10), "AXFocusedWindow",
                                      AccessibilityValue{desktop->windowElement(kept)}));
    EXPECT_EQ(desktop->attribute(desktop->applicationElement(10), "AXFocusedWindow"),
              std::optional<AccessibilityValue>(desktop->windowElement(kept)));
    EXPECT_TRUE(
        desktop->setAttribute(desktop->windowElement(kept), "AXMain", AccessibilityValue{true}));
    // A value of the wrong type is refused with false, not with an exception.
    EXPECT_FALSE(desktop->setAttribute(desktop->windowElement(kept), "AXMain",
                                       AccessibilityValue{std::string("yes")}));
}

TEST_F(SimulatedDesktopTest, ActivatesApplicationsAndDescribesThem) {
    desktop->addApplication(20, std::string("org.example.Viewer"));
    desktop->setActivationPolicy(20, ActivationPolicy::accessory);
    desktop->setLocalizedName(20, std::string("Viewer"));
    // Unlike activateApplication, which only scripts the state, activate is an action: it reports
    // success and is recorded, even when refused for an unknown pid.
    EXPECT_TRUE(desktop->activate(20));
    EXPECT_FALSE(desktop->activate(99));
    ASSERT_TRUE(desktop->frontmostApplication());
    EXPECT_EQ(desktop->frontmostApplication()->pid, 20);
    EXPECT_EQ(desktop->runningApplication(20)->activationPolicy, ActivationPolicy::accessory);
    EXPECT_EQ(desktop->runningApplication(20)->localizedName, "Viewer");
    EXPECT_EQ(desktop->actions().back(),
              (SimulatedAction{"activate", "application 99", "", false}));
}

TEST_F(SimulatedDesktopTest, EachLaunchStartsLaterSoAReusedProcessIdentifierReadsAsAnother) {
    desktop->addApplication(20, std::string("org.example.Viewer"));
    desktop->addApplication(21, std::string("org.example.Editor"));
    const auto viewer = desktop->processStartTime(20);
    const auto editor = desktop->processStartTime(21);
    ASSERT_TRUE(viewer && editor);
    // Strictly less, because two launches must never share a start time if pid and start time
    // together are to identify a process.
    EXPECT_LT(*viewer, *editor);
    desktop->terminateApplication(20);
    EXPECT_EQ(desktop->processStartTime(20), std::nullopt);
    desktop->addApplication(20, std::string("org.example.Other"));
    ASSERT_TRUE(desktop->processStartTime(20));
    // Pid 20 is in use again, but its start time is later than that of application 21, so it
    // cannot be mistaken for the earlier process 20.
    EXPECT_GT(*desktop->processStartTime(20), *editor);
    desktop->setProcessStartTime(20, std::uint64_t{7});
    EXPECT_EQ(desktop->processStartTime(20), std::uint64_t{7});
    // An empty value makes the start time unknown while the application keeps running, a different
    // case from the terminated application above.
    desktop->setProcessStartTime(20, std::nullopt);
    EXPECT_EQ(desktop->processStartTime(20), std::nullopt);
}

TEST_F(SimulatedDesktopTest, AnswersResponsivenessProbesAsScripted) {
    EXPECT_EQ(desktop->probe(10, 500ms), ResponsivenessAnswer::answered);
    desktop->setResponding(10, false);
    EXPECT_EQ(desktop->probe(10, 500ms), ResponsivenessAnswer::cannotComplete);
    // Both probes count, the answered one and the one that could not complete.
    EXPECT_EQ(desktop->probeCount(10), 2u);
}

TEST_F(SimulatedDesktopTest, ASuspendedApplicationAnswersNoProbeUntilItIsResumed) {
    EXPECT_TRUE(desktop->suspend(10));
    EXPECT_EQ(desktop->probe(10, 500ms), ResponsivenessAnswer::cannotComplete);
    // Application 20 is not added in this test; the probe shows that suspending 10 does not affect
    // the answer for another identifier.
    EXPECT_EQ(desktop->probe(20, 500ms), ResponsivenessAnswer::answered);
    EXPECT_TRUE(desktop->resume(10));
    EXPECT_EQ(desktop->probe(10, 500ms), ResponsivenessAnswer::answered);
    // An identifier that names none of its applications is never taken.
    EXPECT_FALSE(desktop->suspend(99));
    EXPECT_FALSE(desktop->resume(99));
    EXPECT_EQ(desktop->probe(99, 500ms), ResponsivenessAnswer::answered);
    // A refused resume is recorded too, with false as its last field.
    EXPECT_EQ(desktop->actions().back(), (SimulatedAction{"resume", "application 99", "", false}));
}

TEST_F(SimulatedDesktopTest, CanRefuseSpaceSwitchesAndKeepSpaceChangesQuiet) {
    int changes = 0;
    auto token = desktop->observe([&](const WorkspaceEvent& event) {
        changes += event.kind == WorkspaceEventKind::activeSpaceChanged ? 1 : 0;
    });
    // Blocks only the switchToSpace action. The scripting call setCurrentSpace further down still
    // moves to the second Space.
    desktop->setSpaceSwitchAvailable(false);
    EXPECT_FALSE(desktop->switchToSpace(second));
    EXPECT_EQ(desktop->currentSpace(), first);
    // Silences the event, not the change: the current Space becomes second while the counter stays
    // at 0.
    desktop->setSpaceChangesAnnounced(false);
    desktop->setCurrentSpace(second);
    EXPECT_EQ(desktop->currentSpace(), second);
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace vorlane::platform
