// The live Space service over the simulated desktop: the direct switch, the indirect paths for a
// desktop that refuses it, the optimistic current Space kept apart from the physical one and
// how it ends, the coalescing of requests, and the Space-change observations.
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Presence/PresenceRules.h"
#include "tests/Hosting/Services/LiveServicesFixture.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

// Differs from the editor's 10 and the viewer's 20. The dock exists only in tests that call
// showOverview().
constexpr std::int32_t dockPID = 30;

// The simulated desktop switches directly unless a test calls setSpaceSwitchAvailable(false),
// which forces the indirect paths. Requests that really start and toggles of the overview are
// recorded, so a test can tell which path was taken.
class LiveSpaceServiceTest : public test_support::LiveServicesFixture {
protected:
    void SetUp() override {
        LiveServicesFixture::SetUp();
        // The callback only counts. An overview built by showOverview() therefore stays in the
        // element tree after a toggle, which the retry and dismissal tests depend on. No
        // minimized-window ledger is passed.
        service = LiveSpaceService::create(grants, model, live, executor, nullptr,
                                           [this] { ++overviewToggles; });
        service->onSpaceChangeRequested = [this](const std::string& target) {
            requested.push_back(target);
        };
    }

    // The service names Spaces by the decimal text of the number that the simulated desktop uses.
    std::string id(std::int64_t space) const { return std::to_string(space); }

    // A dock whose overview lists one tile per title.
    void showOverview(const std::vector<std::string>& titles) {
        desktop->addApplication(dockPID, std::string("com.apple.dock"));
        auto parent = desktop->applicationElement(dockPID);
        // Each group is nested in the one before it, and the identifiers mark the path. The tiles
        // then become siblings under "mc.spaces.list" in the order of the titles, which gives each
        // its position.
        for (const char* level : {"mc", "mc.display", "mc.spaces", "mc.spaces.list"}) {
            parent = desktop->addElement(parent, "AXGroup", "", {});
            desktop->setIdentifier(parent, level);
        }
        for (const auto& title : titles) {
            desktop->addElement(parent, "AXButton", title, {"AXPress"});
        }
    }

    std::shared_ptr<LiveSpaceService> service;
    std::vector<std::string> requested;
    int overviewToggles = 0;
};

TEST_F(LiveSpaceServiceTest, ReportsTheDesktopsAndTheirWindows) {
    addWindow(editorPID, 1, "Notes", {firstDesktop, secondDesktop});
    refresh();
    EXPECT_EQ(service->orderedSpaces(),
              (std::vector<std::string>{id(firstDesktop), id(secondDesktop)}));
    EXPECT_EQ(service->currentSpace(), id(firstDesktop));
    EXPECT_EQ(service->windowSpaces(1),
              (std::vector<std::string>{id(firstDesktop), id(secondDesktop)}));
    ASSERT_EQ(service->windows(id(secondDesktop)).size(), 1u);
    // No refresh follows, so the grant is checked when the windows are asked for, not just when
    // the model is filled.
    grants->axTrust = false;
    EXPECT_TRUE(service->windows(id(secondDesktop)).empty());
}

TEST_F(LiveSpaceServiceTest, RequestingThePhysicalSpaceTouchesNothing) {
    // The first desktop is already the physical Space, so the request ends before it is reported
    // through onSpaceChangeRequested.
    complete(service->requestSwitch(id(firstDesktop)));
    EXPECT_TRUE(requested.empty());
    EXPECT_TRUE(desktop->actions().empty());
    EXPECT_EQ(overviewToggles, 0);
}

TEST_F(LiveSpaceServiceTest, SwitchesDirectlyFirst) {
    complete(service->requestSwitch(id(secondDesktop)));
    EXPECT_EQ(requested, (std::vector<std::string>{id(secondDesktop)}));
    // One entry means one direct attempt, and it was enough. The simulated desktop announces the
    // change while the task runs, so the optimism is over by the time complete() returns.
    EXPECT_EQ(actionsOf("switchSpace"), (std::vector<std::string>{"space " + id(secondDesktop)}));
    EXPECT_EQ(desktop->currentSpace(), secondDesktop);
    EXPECT_EQ(service->optimisticTarget(), std::nullopt) << "the change notice ends the optimism";
    EXPECT_EQ(service->currentSpace(), service->currentPhysicalSpace());
    EXPECT_FALSE(service->isSwitchInFlight());
}

TEST_F(LiveSpaceServiceTest, KeepsTheOptimisticSpaceApartFromThePhysicalOneUntilTheChange) {
    desktop->setSpaceSwitchAvailable(false);
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    addWindow(viewerPID, 2, "Photo", {secondDesktop});
    // The detour gives the second desktop a window that was last used there: window 2 is focused
    // and the model refreshed while that desktop is current. Going back and focusing window 1 then
    // makes the first desktop the physical one again.
    desktop->setCurrentSpace(secondDesktop);
    desktop->focusWindow(2);
    refresh();
    desktop->setCurrentSpace(firstDesktop);
    desktop->focusWindow(1);
    refresh();
    // The window service is given the Space service, so its lists follow the optimistic Space.
    // That is why it shows the viewer's window below while the desktop is still on the first
    // Space.
    const auto windows = LiveWindowService::create(grants, model, service, live, nullptr);

    // The desktop refuses the direct switch; the window last used there is raised instead, and
    // the desktop has not followed yet.
    complete(service->requestSwitch(id(secondDesktop)));
    EXPECT_EQ(service->currentSpace(), id(secondDesktop));
    EXPECT_EQ(service->currentPhysicalSpace(), id(firstDesktop));
    ASSERT_EQ(windows->currentWindows().size(), 1u);
    EXPECT_EQ(windows->currentWindows()[0].identity.token, "window:org.example.Viewer:2");
    ASSERT_EQ(windows->focusOrder().size(), 1u);
    EXPECT_EQ(windows->focusOrder()[0].token, "window:org.example.Viewer:2");
    EXPECT_EQ(overviewToggles, 0) << "a known recent window needs no overview";

    // The announced arrival ends the optimism. The reported Space stays the same, but it now comes
    // from the desktop itself.
    desktop->setCurrentSpace(secondDesktop);
    EXPECT_EQ(service->currentSpace(), id(secondDesktop));
    EXPECT_EQ(service->optimisticTarget(), std::nullopt);
}

TEST_F(LiveSpaceServiceTest, AnUnconfirmedSwitchStopsBeingOptimisticAfterABoundedWait) {
    desktop->setSpaceSwitchAvailable(false);
    addWindow(viewerPID, 2, "Photo", {secondDesktop});
    desktop->setCurrentSpace(secondDesktop);
    desktop->focusWindow(2);
    refresh();
    desktop->setCurrentSpace(firstDesktop);
    refresh();

    complete(service->requestSwitch(id(secondDesktop)));
    EXPECT_EQ(service->currentSpace(), id(secondDesktop));
    // complete() does not move the clock, so the hold counts from here. This step stops 2 ms short
    // of its end and the next one lands exactly on it, when the report falls back to the physical
    // Space.
    executor.advanceBy(LiveSpaceService::optimisticHold - 2ms);
    EXPECT_EQ(service->currentSpace(), id(secondDesktop));
    executor.advanceBy(2ms);
    EXPECT_EQ(service->currentSpace(), id(firstDesktop))
        << "the bar must not stay on a Space it never reached";
}

TEST_F(LiveSpaceServiceTest, CoalescesRequestsSoOnlyTheLatestPendingOneRuns) {
    desktop->setSpaceSwitchAvailable(false);
    const auto third = desktop->addDesktopSpace();
    const auto fourth = desktop->addDesktopSpace();
    // An overview without tiles gives the first request nothing to press, so it stays in its
    // waiting and retrying long enough for others to arrive.
    showOverview({});

    auto first =
        platform::spawn(executor, [&] { return service->requestSwitch(id(secondDesktop)); });
    executor.advanceBy(1ms);
    ASSERT_TRUE(service->isSwitchInFlight()) << "the overview path keeps it running";
    // A request made during a running switch only leaves its target as the pending one and
    // returns, which is why complete() does not throw here. The fourth desktop then replaces the
    // third.
    complete(service->requestSwitch(id(third)));
    complete(service->requestSwitch(id(fourth)));
    EXPECT_EQ(service->pendingTarget(), id(fourth));
    executor.advanceBy(10s);
    executor.runUntilIdle();

    // The third desktop is in neither list, so a pending request is reported and tried only when
    // its turn comes, and a replaced one never is.
    EXPECT_EQ(requested, (std::vector<std::string>{id(secondDesktop), id(fourth)}));
    EXPECT_EQ(actionsOf("switchSpace"),
              (std::vector<std::string>{"space " + id(secondDesktop), "space " + id(fourth)}));
    EXPECT_FALSE(service->isSwitchInFlight());
    EXPECT_EQ(service->pendingTarget(), std::nullopt);
}

TEST_F(LiveSpaceServiceTest, PressesTheTileAtTheDesktopsPosition) {
    desktop->setSpaceSwitchAvailable(false);
    // The target is second in the desktop order, so the second tile is the right one. No window is
    // known on that desktop, so there is none to raise and the overview is used.
    showOverview({"Desktop 1", "Desktop 2"});
    auto task =
        platform::spawn(executor, [&] { return service->requestSwitch(id(secondDesktop)); });
    executor.advanceBy(2s);
    EXPECT_FALSE(service->isSwitchInFlight());
    ASSERT_EQ(actionsOf("perform").size(), 1u);
    EXPECT_NE(actionsOf("perform")[0].find("(Desktop 2) AXPress"), std::string::npos);
    EXPECT_EQ(service->optimisticTarget(), id(secondDesktop)) << "a press that worked keeps it";
    // The simulated press does not move the desktop, so no change notice can end the optimism. A
    // further whole hold covers any start within the 2 s already passed.
    executor.advanceBy(LiveSpaceService::optimisticHold);
    EXPECT_EQ(service->optimisticTarget(), std::nullopt) << "until the bounded wait ends";
}

TEST_F(LiveSpaceServiceTest, TwoTilesWithTheTitlePressNoneDismissAndClearTheOptimism) {
    desktop->setSpaceSwitchAvailable(false);
    desktop->setLocalizedName(viewerPID, std::string("Viewer"));
    addWindow(viewerPID, 2, "Photo", {firstDesktop});
    // Full screen gives the window a Space of its own, whose number is returned. The tile for such
    // a Space is looked up by the application's localized name, here "Viewer", and not by a
    // desktop position.
    const auto fullscreen = desktop->setFullScreen(2, true);
    desktop->setCurrentSpace(firstDesktop);
    showOverview({"Viewer", "Viewer"});
    test_support::CapturedDebugLog log;

    auto task = platform::spawn(executor, [&] { return service->requestSwitch(id(fullscreen)); });
    executor.advanceBy(10s);
    executor.runUntilIdle();
    EXPECT_TRUE(actionsOf("perform").empty());
    EXPECT_EQ(service->optimisticTarget(), std::nullopt);
    // A doubtful match is final: one dismissal and no retry, whereas a title that is not found
    // leads to two toggles.
    EXPECT_EQ(overviewToggles, 1) << "the showing overview is dismissed";
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0], "[vorlane] space switch to " + id(fullscreen) +
                                " bailed: 2 desktop overview tiles titled 'Viewer', pressing none");
}

TEST_F(LiveSpaceServiceTest, AFullScreenTargetIsReportedAsItsHomeDesktop) {
    addWindow(editorPID, 1, "Notes", {secondDesktop});
    desktop->setCurrentSpace(secondDesktop);
    // The model has to see the window on the second desktop before it goes full screen, since that
    // is how it can name the home desktop afterwards. The assertion below checks this before the
    // switch is tried.
    refresh();
    const auto fullscreen = desktop->setFullScreen(1, true);
    desktop->setCurrentSpace(firstDesktop);
    desktop->setSpaceSwitchAvailable(false);
    refresh();
    ASSERT_EQ(model->homeSpaceID(id(fullscreen)), id(secondDesktop));

    complete(service->requestSwitch(id(fullscreen)));
    // The request named the full screen Space, yet the answer is its home desktop's identifier, so
    // callers must not expect to read back the target they passed.
    EXPECT_EQ(service->currentSpace(), id(secondDesktop));
    EXPECT_EQ(actionsOf("activate"), (std::vector<std::string>{"application 10"}))
        << "the full screen window's application is activated";
}

TEST_F(LiveSpaceServiceTest, AWindowFullScreenOnItsDesktopMakesThatDesktopAFullScreenOne) {
    addWindow(editorPID, 1, "Notes", {firstDesktop});
    refresh();
    int notices = 0;
    const auto observation = service->onSpaceChange([&] { ++notices; });
    // Computed afresh at each call, so the same expression gives the context before, during and
    // after full screen.
    const auto context = [this] {
        return presenceContext(service->currentPhysicalSpace(), service->fullscreenWindows());
    };
    EXPECT_EQ(context(), PresenceContext::normal);

    // Full screen as a window state: the window stays on its desktop.
    desktop->setFullScreenWindowOnCurrentSpace(1);
    // The current Space's identifier has not changed, but observers are told all the same. Without
    // that notice they would not learn that the context differs.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(context(), PresenceContext::fullscreen);
    const auto windows = service->fullscreenWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].window.identity.token, "window:org.example.Editor:1");
    EXPECT_TRUE(windows[0].window.isFullScreen);
    EXPECT_EQ(windows[0].spaceID, id(firstDesktop));
    EXPECT_EQ(windows[0].homeSpaceID, id(firstDesktop));
    EXPECT_EQ(service->currentSpace(), id(firstDesktop));
    EXPECT_EQ(service->windows(id(firstDesktop)).size(), 1u) << "still one of its desktop's";

    desktop->setFullScreenWindowOnCurrentSpace(std::nullopt);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(context(), PresenceContext::normal);
    EXPECT_TRUE(service->fullscreenWindows().empty());
}

TEST_F(LiveSpaceServiceTest, AnUnknownTargetGivesUpAtOnce) {
    // No desktop has this number, so nothing is left to wait for: complete() returns without the
    // clock moving and the optimism is already gone.
    complete(service->requestSwitch("999"));
    EXPECT_EQ(service->optimisticTarget(), std::nullopt);
    EXPECT_FALSE(service->isSwitchInFlight());
    EXPECT_EQ(overviewToggles, 0);
}

TEST_F(LiveSpaceServiceTest, ObservationsEndOnceWhenDisposedAndStayWhenMerelyReleased) {
    int disposedCalls = 0;
    int releasedCalls = 0;
    auto disposed = service->onSpaceChange([&] { ++disposedCalls; });
    // The returned handle is released at once without dispose(), and the callback stays
    // registered. Only dispose(), or the end of the service, removes it.
    service->onSpaceChange([&] { ++releasedCalls; }).reset();
    desktop->setCurrentSpace(secondDesktop);
    disposed->dispose();
    // A second dispose() must do nothing. The first switch calls both callbacks and the second
    // only the released one, which gives the counts 1 and 2.
    disposed->dispose();
    desktop->setCurrentSpace(firstDesktop);
    EXPECT_EQ(disposedCalls, 1);
    EXPECT_EQ(releasedCalls, 2);

    // The desktop outlives the service and changes Space once more, which would reach a callback
    // left behind.
    service.reset();
    desktop->setCurrentSpace(secondDesktop);
    EXPECT_EQ(releasedCalls, 2) << "the service's end removes every observation";
}

TEST_F(LiveSpaceServiceTest, TheOptimismEndsWhenThePhysicalSpaceArrivesUnannounced) {
    desktop->setSpaceSwitchAvailable(false);
    addWindow(viewerPID, 2, "Photo", {secondDesktop});
    desktop->setCurrentSpace(secondDesktop);
    desktop->focusWindow(2);
    refresh();
    desktop->setCurrentSpace(firstDesktop);
    complete(service->requestSwitch(id(secondDesktop)));
    ASSERT_EQ(service->optimisticTarget(), id(secondDesktop));

    // A desktop whose change notice is lost: reading finds it there anyway.
    desktop->setSpaceChangesAnnounced(false);
    desktop->setCurrentSpace(secondDesktop);
    // This read has to come before the optimisticTarget() check: with no notice sent, it is the
    // reading of the current Space that discovers the arrival and ends the optimism.
    EXPECT_EQ(service->currentSpace(), id(secondDesktop));
    EXPECT_EQ(service->optimisticTarget(), std::nullopt);
    // Had the optimism only been hidden by the matching Space, going back would bring the second
    // desktop up again.
    desktop->setCurrentSpace(firstDesktop);
    EXPECT_EQ(service->currentSpace(), id(firstDesktop)) << "the bar follows the desktop again";
}

TEST_F(LiveSpaceServiceTest, ATitleNotFoundIsRetriedOnceAfterDismissingAndWaiting) {
    desktop->setSpaceSwitchAvailable(false);
    desktop->setLocalizedName(viewerPID, std::string("Viewer"));
    addWindow(viewerPID, 2, "Photo", {firstDesktop});
    const auto fullscreen = desktop->setFullScreen(2, true);
    desktop->setCurrentSpace(firstDesktop);
    // The only tile has another title, and it stays in the tree after the dismissal, so the second
    // look misses as well.
    showOverview({"Desktop 1"});
    test_support::CapturedDebugLog log;

    auto task = platform::spawn(executor, [&] { return service->requestSwitch(id(fullscreen)); });
    executor.advanceBy(1ms);
    EXPECT_EQ(overviewToggles, 1) << "dismissed after the first miss";
    // Together with the 1 ms above this stops 1 ms before the pause is over, so the switch must
    // still be in flight with only the first dismissal made.
    executor.advanceBy(LiveSpaceService::retryPause - 2ms);
    EXPECT_TRUE(service->isSwitchInFlight()) << "waiting before the retry";
    executor.advanceBy(10s);
    executor.runUntilIdle();
    EXPECT_FALSE(service->isSwitchInFlight());
    EXPECT_EQ(overviewToggles, 2) << "one retry, then one dismissal; no third attempt";
    EXPECT_EQ(service->optimisticTarget(), std::nullopt);
    const std::string expected =
        "[vorlane] space switch to " + id(fullscreen) +
        ": no desktop overview tile titled 'Viewer' after the settled retry";
    // Other lines may be logged, but the final message has to appear exactly once, so a third
    // attempt reporting the same failure would show.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), expected), 1);
}

} // namespace
} // namespace vorlane
