// The live window service over the simulated desktop: what it lists for the current Space and
// under which grants, capture tokens, and the verbs with the Space switch that comes before a
// raise.
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "tests/Hosting/Services/LiveServicesFixture.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using platform::SimulatedDesktop;

// The ledger is created first because both services take it, and the Space service before the
// window service that asks it for the current Space. They share one model and one set of grants,
// so a grant changed by a test affects both.
class LiveWindowServiceTest : public test_support::LiveServicesFixture {
protected:
    void SetUp() override {
        LiveServicesFixture::SetUp();
        ledger = MinimizedWindowLedger::create(desktop->services(), 1);
        spaces = LiveSpaceService::create(grants, model, live, executor, ledger);
        service = LiveWindowService::create(grants, model, spaces, live, ledger);
    }

    // Reduces windows to tokens such as "window:org.example.Editor:1", made of the kind, the
    // application and the window number, and keeps the order of the list.
    std::vector<std::string> tokens(const std::vector<WindowInfo>& windows) const {
        std::vector<std::string> result;
        for (const auto& window : windows) {
            result.push_back(window.identity.token);
        }
        return result;
    }

    std::shared_ptr<MinimizedWindowLedger> ledger;
    std::shared_ptr<LiveSpaceService> spaces;
    std::shared_ptr<LiveWindowService> service;
};

TEST_F(LiveWindowServiceTest, ListsTheCurrentDesktopsWindowsWithTheLedgersMinimizedState) {
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    addWindow(viewerPID, 2, "Photo", {firstDesktop});
    addWindow(viewerPID, 3, "Elsewhere", {secondDesktop});
    // The ledger is not started by the fixture. It starts here before the window is minimized, so
    // that the change falls within the time it is watching.
    ledger->start();
    desktop->setMinimized(2, true);
    refresh();

    const auto windows = service->currentWindows();
    // Window 3 belongs to the second desktop and must be missing. The assertion also guards the
    // indexing below, which would run past the end of a shorter list.
    ASSERT_EQ(tokens(windows), (std::vector<std::string>{"window:org.example.Editor:1",
                                                         "window:org.example.Viewer:2"}));
    EXPECT_EQ(windows[0].title, "Notes");
    EXPECT_FALSE(windows[0].isMinimized);
    EXPECT_TRUE(windows[1].isMinimized);
    for (const auto& window : windows) {
        EXPECT_FALSE(window.isFullScreen);
    }
}

// The order windows were first seen comes with them, whatever their numbers say: a tower
// ordered by age reads it.
TEST_F(LiveWindowServiceTest, WindowsCarryTheOrderTheDesktopFirstSawThem) {
    // The older window has the higher number, so an order derived from window numbers would come
    // out the wrong way round.
    addWindow(editorPID, 9, "Old", {firstDesktop});
    addWindow(editorPID, 4, "Young", {firstDesktop});
    refresh();
    const auto windows = service->currentWindows();
    ASSERT_EQ(windows.size(), 2u);
    // The windows are picked by title because the order of the list is not what this test is
    // about.
    const auto& old = windows[0].title == "Old" ? windows[0] : windows[1];
    const auto& young = windows[0].title == "Old" ? windows[1] : windows[0];
    ASSERT_TRUE(old.firstSeenOrder && young.firstSeenOrder);
    EXPECT_LT(*old.firstSeenOrder, *young.firstSeenOrder);
}

TEST_F(LiveWindowServiceTest, WithoutAccessibilityListsNothingAndActsOnNothing) {
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    // The window is known to the model and focused before the grant goes, and the log of actions
    // is cleared. The empty answers can then only come from the missing grant.
    refresh();
    desktop->focusWindow(1);
    desktop->clearActions();
    grants->axTrust = false;

    EXPECT_TRUE(service->currentWindows().empty());
    EXPECT_TRUE(service->focusOrder().empty());
    complete(service->minimize(ItemIdentity{"window:org.example.Editor:1"}));
    complete(service->close(ItemIdentity{"window:org.example.Editor:1"}));
    complete(service->raise(ItemIdentity{"window:org.example.Editor:1"}));
    EXPECT_TRUE(desktop->actions().empty());
}

TEST_F(LiveWindowServiceTest, UntitledWindowsAreDroppedOnlyWhenTheDesktopReportsNames) {
    platform::SimulatedWindowDescription untitled;
    untitled.pid = editorPID;
    untitled.number = 4;
    untitled.spaces = {firstDesktop};
    desktop->addWindow(untitled);
    // The copy differs in its number and in having a title in the element tree. With names
    // reported, window 4 has no title from either source and is dropped, while window 5 takes the
    // one from the tree.
    platform::SimulatedWindowDescription elementTitled = untitled;
    elementTitled.number = 5;
    elementTitled.accessibilityTitle = "From the tree";
    desktop->addWindow(elementTitled);
    refresh();

    const auto reported = service->currentWindows();
    ASSERT_EQ(tokens(reported), (std::vector<std::string>{"window:org.example.Editor:5"}));
    EXPECT_EQ(reported[0].title, "From the tree");

    // Without screen recording a missing name says nothing about the window, so window 4 is kept
    // with an empty title. No refresh is needed, as the grant is read when the list is asked for.
    grants->screenCapture = false;
    const auto unreported = service->currentWindows();
    ASSERT_EQ(tokens(unreported), (std::vector<std::string>{"window:org.example.Editor:4",
                                                            "window:org.example.Editor:5"}));
    EXPECT_EQ(unreported[0].title, "");
}

TEST_F(LiveWindowServiceTest, FocusOrderNamesTheFocusedWindow) {
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    addWindow(viewerPID, 2, "Photo", {firstDesktop});
    desktop->focusWindow(2);
    refresh();
    // Two windows are on the desktop, but the order holds just the focused one.
    ASSERT_EQ(service->focusOrder().size(), 1u);
    EXPECT_EQ(service->focusOrder()[0].token, "window:org.example.Viewer:2");
}

// One row of the capture test: the picture that window 1 shows, the screen recording grant, the
// token asked for and whether it should be answered. The name becomes part of the test's name, so
// it has to be unique and limited to characters GoogleTest accepts.
struct CaptureCase {
    const char* name;
    platform::CapturedImage picture;
    bool screenCapture;
    const char* token;
    bool answered;
};

class CaptureTokenTest : public LiveWindowServiceTest,
                         public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureTokenTest, AnswersTheTokenOnlyForARealCapture) {
    const auto& param = GetParam();
    // Window 1 exists in every row, so a refusal comes from the row's picture, grant or token and
    // not from a missing window.
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    desktop->setPicture(1, param.picture);
    grants->screenCapture = param.screenCapture;
    // An accepted capture answers with the very token it was asked for, and a refused one with
    // nullopt instead of an exception.
    const auto token = finish(service->captureToken(ItemIdentity{param.token}));
    if (param.answered) {
        EXPECT_EQ(token, std::optional<std::string>(param.token));
    } else {
        EXPECT_EQ(token, std::nullopt);
    }
}

// Each refused row departs from "drawn" in one respect: a height of one pixel, a fully transparent
// picture, the missing grant, or a token that does not name a window. New rows should keep to
// this, so that a failure points at one rule.
INSTANTIATE_TEST_SUITE_P(
    Pictures, CaptureTokenTest,
    ::testing::Values(CaptureCase{"drawn", SimulatedDesktop::drawnPicture(40, 30), true,
                                  "window:org.example.Editor:1", true},
                      CaptureCase{"onePixelHigh", SimulatedDesktop::drawnPicture(40, 1), true,
                                  "window:org.example.Editor:1", false},
                      CaptureCase{"transparent", SimulatedDesktop::solidPicture(40, 30, 0, 0, 0, 0),
                                  true, "window:org.example.Editor:1", false},
                      CaptureCase{"withoutScreenRecording", SimulatedDesktop::drawnPicture(40, 30),
                                  false, "window:org.example.Editor:1", false},
                      CaptureCase{"notAWindowToken", SimulatedDesktop::drawnPicture(40, 30), true,
                                  "launcher:org.example.Editor", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveWindowServiceTest, MinimizeAndCloseActThroughTheWindowsElement) {
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    addWindow(editorPID, 2, "Draft", {firstDesktop});
    refresh();

    complete(service->minimize(ItemIdentity{"window:org.example.Editor:1"}));
    EXPECT_EQ(desktop->attribute(desktop->windowElement(1), "AXMinimized"),
              std::optional<platform::AccessibilityValue>(true));

    complete(service->close(ItemIdentity{"window:org.example.Editor:2"}));
    // Closing presses the window's own close button. Minimizing sets an attribute instead, so it
    // leaves no "perform" entry and the list has just this one.
    EXPECT_EQ(actionsOf("perform"), (std::vector<std::string>{"close button of window 2 AXPress"}));
    const auto list = desktop->windowList(platform::WindowListScope::all);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1u) << "the closed window is gone";

    desktop->clearActions();
    // The first identity has no window number and the second has a number that no window carries.
    // Both must end quietly, without an exception from the task.
    complete(service->minimize(ItemIdentity{"window:org.example.Editor"}));
    complete(service->close(ItemIdentity{"window:org.example.Editor:99"}));
    EXPECT_TRUE(desktop->actions().empty()) << "a malformed or unknown identity changes nothing";
}

// A window manager that takes window-level acts, as the X11 desktop's does: it notes each and
// lists the simulated desktop's windows.
class ActingWindowServer final : public platform::WindowServer {
public:
    // Keeps the server it is given for listing, so the windows seen through it are those of the
    // simulated desktop.
    explicit ActingWindowServer(std::shared_ptr<platform::WindowServer> listed)
        : listed_(std::move(listed)) {}
    std::optional<std::vector<platform::WindowListEntry>>
    windowList(platform::WindowListScope scope) const override {
        return listed_->windowList(scope);
    }
    bool activateWindow(std::uint32_t window) override { return note("activate", window); }
    bool minimizeWindow(std::uint32_t window) override { return note("minimize", window); }
    bool closeWindow(std::uint32_t window) override { return note("close", window); }

    std::vector<std::string> acts;

private:
    // Answering true tells the caller that the act was taken. The window itself is left alone, so
    // it stays in the list even after a "close".
    bool note(const std::string& act, std::uint32_t window) {
        acts.push_back(act + " " + std::to_string(window));
        return true;
    }
    std::shared_ptr<platform::WindowServer> listed_;
};

TEST_F(LiveWindowServiceTest, AWindowManagerThatActsOnWindowsIsAskedStraightAwayByNumber) {
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    addWindow(editorPID, 2, "Draft", {firstDesktop});
    refresh();
    // A copy with only the window server exchanged. The fixture's live, and the services already
    // built from it, keep the original server.
    auto acting = live;
    const auto server = std::make_shared<ActingWindowServer>(acting.desktop.windowServer);
    acting.desktop.windowServer = server;
    const auto direct = LiveWindowService::create(grants, model, spaces, acting, ledger);
    desktop->clearActions();

    complete(direct->minimize(ItemIdentity{"window:org.example.Editor:1"}));
    complete(direct->close(ItemIdentity{"window:org.example.Editor:2"}));
    complete(direct->raise(ItemIdentity{"window:org.example.Editor:1"}));
    // The three acts arrive by window number and in the order of the calls. Window 1 is on the
    // current Space, so raising it adds no switch to the desktop's actions.
    EXPECT_EQ(server->acts, (std::vector<std::string>{"minimize 1", "close 2", "activate 1"}));
    EXPECT_TRUE(desktop->actions().empty()) << "no element was asked";

    server->acts.clear();
    // Window 2 exists but belongs to the editor. The number alone would match, so the application
    // in the token has to be compared as well before anything is done.
    complete(direct->close(ItemIdentity{"window:org.example.Viewer:2"}));
    complete(direct->minimize(ItemIdentity{"window:org.example.Viewer:2"}));
    EXPECT_TRUE(server->acts.empty())
        << "a number the model holds under another owner is not closed by number";
    EXPECT_TRUE(desktop->actions().empty())
        << "nor through the element of the window of that number, another owner's";
    const auto listed = desktop->windowList(platform::WindowListScope::all);
    ASSERT_TRUE(listed);
    // Both windows are still listed, because the earlier "close 2" was only noted by the server
    // and the mismatched requests reached neither path.
    EXPECT_EQ(listed->size(), 2u);
    desktop->clearActions();
    complete(direct->minimize(ItemIdentity{"window:org.example.Editor:99"}));
    EXPECT_TRUE(server->acts.empty());
    EXPECT_TRUE(desktop->actions().empty()) << "an unknown window changes nothing";
}

TEST_F(LiveWindowServiceTest, RaiseOnTheCurrentSpaceActivatesThenUnminimizesRaisesAndMakesMain) {
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    refresh();
    // Minimized beforehand so that raising has to undo it, and the actions are cleared so that
    // setting up the test does not show in the list of verbs.
    desktop->setMinimized(1, true);
    desktop->clearActions();
    test_support::CapturedDebugLog log;

    complete(service->raise(ItemIdentity{"window:org.example.Editor:1"}));

    std::vector<std::string> verbs;
    for (const auto& action : desktop->actions()) {
        verbs.push_back(action.verb + " " + action.detail);
    }
    // The order matters here: the application is activated, then the window is restored, raised
    // and made main. "activate " ends in a space because that action has no detail.
    EXPECT_EQ(verbs, (std::vector<std::string>{"activate ", "setAttribute AXMinimized",
                                               "perform AXRaise", "setAttribute AXMain"}));
    EXPECT_TRUE(actionsOf("switchSpace").empty());
    // The raise writes its log line when it switches Space first, so staying on the current one
    // must log nothing.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(desktop->attribute(desktop->windowElement(1), "AXMinimized"),
              std::optional<platform::AccessibilityValue>(false));
}

TEST_F(LiveWindowServiceTest, RaiseOnAnotherSpaceSwitchesFirstAndSaysSo) {
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    addWindow(viewerPID, 2, "Photo", {secondDesktop});
    refresh();
    desktop->clearActions();
    test_support::CapturedDebugLog log;

    complete(service->raise(ItemIdentity{"window:org.example.Viewer:2"}));

    // Guards the two indexed reads below. Only the first two actions are pinned, the switch and
    // then the activation, while the rest of the raise is covered by the test on the current
    // Space.
    ASSERT_GE(desktop->actions().size(), 2u);
    EXPECT_EQ(desktop->actions()[0].verb, "switchSpace");
    EXPECT_EQ(desktop->actions()[0].target, "space " + std::to_string(secondDesktop));
    EXPECT_EQ(desktop->actions()[1].verb, "activate");
    EXPECT_EQ(desktop->currentSpace(), secondDesktop);
    // The physical Space in the message is the one before the switch, the first desktop, although
    // the desktop has moved to the second by the time this is compared.
    const std::string expected =
        "[vorlane] raise window:org.example.Viewer:2: switching to space " +
        std::to_string(secondDesktop) + " (physical " + std::to_string(firstDesktop) +
        ") before the AX raise";
    EXPECT_EQ(log.lines, (std::vector<std::string>{expected}));
}

TEST_F(LiveWindowServiceTest, TheSixUnsupportedVerbsChangeNothing) {
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    refresh();
    desktop->clearActions();
    // A valid identity of a window the model knows, so the lack of any action is due to the verbs
    // and not to a failed lookup. Each task must still finish normally, as complete() would
    // rethrow its failure.
    const ItemIdentity window{"window:org.example.Editor:1"};
    complete(service->hide(window));
    complete(service->reveal(window));
    complete(service->move(window, platform::Point{1, 2}));
    complete(service->resize(window, platform::Size{3, 4}));
    complete(service->arrange(window, platform::Rect{platform::Point{0, 0}, platform::Size{5, 6}}));
    complete(service->newWindow(window));
    EXPECT_TRUE(desktop->actions().empty());
}

} // namespace
} // namespace vorlane
