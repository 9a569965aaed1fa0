// The refresh loop over the simulated desktop on virtual time: its cadence, start and stop, the
// callbacks and exactly when they fire, the entry rules of the window list, Space membership and
// full-screen homes.
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Lifetime/HandlerList.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::SimulatedDesktop;
using platform::SimulatedWindowDescription;

constexpr std::int32_t refreshedEditorPID = 10;
constexpr std::int32_t viewerPID = 20;

class WorldRefreshTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        firstDesktop = desktop->addDesktopSpace();
        secondDesktop = desktop->addDesktopSpace();
        desktop->addApplication(refreshedEditorPID, std::string("org.example.Editor"));
        desktop->addApplication(viewerPID, std::string("org.example.Viewer"));
        refresher = makeRefresher();
        refresher->onRosterChanged = [this] { ++rosterChanges; };
        refresher->onActiveWindowChanged = [this] { ++activeChanges; };
        refresher->onCaptureRosterChanged = [this] { ++captureChanges; };
    }
    void TearDown() override {
        refresher.reset();
        ExecutorFixture::TearDown();
    }

    std::shared_ptr<WorldRefresh> makeRefresher() {
        const auto services = desktop->services();
        return WorldRefresh::create(
            model,
            WorldRefreshServices{services, std::make_shared<WindowEnumeration>(services),
                                 std::make_shared<SpaceEnumeration>(services.spaces)},
            executor);
    }

    std::uint32_t addWindow(std::int32_t pid, std::uint32_t number, std::string title = "Window",
                            std::vector<std::int64_t> spaces = {}) {
        SimulatedWindowDescription description;
        description.pid = pid;
        description.number = number;
        description.title = std::move(title);
        description.spaces = std::move(spaces);
        return desktop->addWindow(description);
    }

    void tick() { refresher->refreshTick(executor.wallNow()); }

    std::shared_ptr<SimulatedDesktop> desktop = SimulatedDesktop::create();
    std::shared_ptr<WorldModel> model = std::make_shared<WorldModel>();
    std::shared_ptr<WorldRefresh> refresher;
    std::int64_t firstDesktop = 0;
    std::int64_t secondDesktop = 0;
    int rosterChanges = 0;
    int activeChanges = 0;
    int captureChanges = 0;
};

TEST_F(WorldRefreshTest, TicksAtOnceThenPauses125MillisecondsAfterEachTick) {
    refresher->start();
    EXPECT_EQ(desktop->windowListReads(), 0u) << "the loop starts on a later turn";
    executor.runUntilIdle();
    EXPECT_EQ(desktop->windowListReads(), 1u);

    executor.advanceBy(124ms);
    EXPECT_EQ(desktop->windowListReads(), 1u);
    executor.advanceBy(1ms);
    EXPECT_EQ(desktop->windowListReads(), 2u);
    executor.advanceBy(250ms);
    EXPECT_EQ(desktop->windowListReads(), 4u);
    // One sleeping loop, never a second timer beside it.
    EXPECT_EQ(executor.pendingCount(), 1u);
}

TEST_F(WorldRefreshTest, StartingTwiceRunsOneLoopAndStopThenStartRunsANewOne) {
    refresher->start();
    refresher->start();
    executor.runUntilIdle();
    executor.advanceBy(125ms);
    EXPECT_EQ(desktop->windowListReads(), 2u);
    EXPECT_TRUE(refresher->isRunning());

    refresher->stop();
    EXPECT_FALSE(refresher->isRunning());
    executor.advanceBy(1s);
    EXPECT_EQ(desktop->windowListReads(), 2u);
    refresher->stop();

    refresher->start();
    executor.runUntilIdle();
    EXPECT_EQ(desktop->windowListReads(), 3u);
    executor.advanceBy(125ms);
    EXPECT_EQ(desktop->windowListReads(), 4u);
}

TEST_F(WorldRefreshTest, ARestartedLoopComparesAgainstTheLastTickBeforeTheStop) {
    addWindow(refreshedEditorPID, 1);
    refresher->start();
    executor.runUntilIdle();
    refresher->stop();

    addWindow(refreshedEditorPID, 2);
    refresher->start();
    executor.runUntilIdle();
    EXPECT_EQ(rosterChanges, 1);
}

// The simulated desktop's window list behind a window server that tells of its changes, as the
// live X11 one does.
class ToldWindowServer final : public platform::WindowServer,
                               public std::enable_shared_from_this<ToldWindowServer> {
public:
    explicit ToldWindowServer(std::shared_ptr<platform::WindowServer> list)
        : list_(std::move(list)) {}

    std::optional<std::vector<platform::WindowListEntry>>
    windowList(platform::WindowListScope scope) const override {
        return list_->windowList(scope);
    }
    std::shared_ptr<platform::Disposable> observeChanges(std::function<void()> handler) override {
        const auto id = handlers_.add(std::move(handler));
        return platform::makeRegistryToken<ToldWindowServer>(
            weak_from_this(), [id](ToldWindowServer& server) { server.handlers_.remove(id); });
    }
    void tell() { handlers_.callEach(); }

private:
    std::shared_ptr<platform::WindowServer> list_;
    platform::HandlerList<> handlers_;
};

TEST_F(WorldRefreshTest, ToldOfChangesItTicksOnEachBurstAndPollsNothing) {
    auto services = desktop->services();
    const auto told = std::make_shared<ToldWindowServer>(services.windowServer);
    services.windowServer = told;
    refresher = WorldRefresh::create(
        model,
        WorldRefreshServices{services, std::make_shared<WindowEnumeration>(services),
                             std::make_shared<SpaceEnumeration>(services.spaces)},
        executor);
    refresher->onRosterChanged = [this] { ++rosterChanges; };
    addWindow(refreshedEditorPID, 1);
    refresher->start();
    EXPECT_TRUE(refresher->isRunning());
    executor.runUntilIdle();
    EXPECT_EQ(desktop->windowListReads(), 1u) << "a first tick on the next turn";
    executor.advanceBy(10s);
    EXPECT_EQ(desktop->windowListReads(), 1u) << "nothing is polled";
    EXPECT_EQ(executor.pendingCount(), 0u);

    // Time stands still from here: the changes alone bring the ticks.
    addWindow(refreshedEditorPID, 2);
    told->tell();
    told->tell();
    executor.runUntilIdle();
    EXPECT_EQ(desktop->windowListReads(), 2u) << "one tick for the burst";
    EXPECT_EQ(model->windowIDs(), (std::set<std::uint32_t>{1, 2}));
    EXPECT_EQ(rosterChanges, 1);

    // A closed window is missed once, and looked for again at once rather than a period later.
    desktop->removeWindow(2);
    told->tell();
    executor.runUntilIdle();
    EXPECT_EQ(desktop->windowListReads(), 4u);
    EXPECT_EQ(model->windowIDs(), (std::set<std::uint32_t>{1}));
    EXPECT_EQ(rosterChanges, 2);
    EXPECT_EQ(executor.pendingCount(), 0u);

    refresher->stop();
    EXPECT_FALSE(refresher->isRunning());
    told->tell();
    executor.runUntilIdle();
    EXPECT_EQ(desktop->windowListReads(), 4u) << "a stopped refresher hears nothing";
}

TEST_F(WorldRefreshTest, ReleasingTheRefresherEndsItsLoop) {
    refresher->start();
    executor.runUntilIdle();
    refresher.reset();
    executor.advanceBy(1s);
    EXPECT_EQ(desktop->windowListReads(), 1u);
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(WorldRefreshTest, TheFirstTickFiresNoCallbackWhateverItFinds) {
    addWindow(refreshedEditorPID, 1);
    addWindow(viewerPID, 2);
    desktop->focusWindow(2);
    tick();
    EXPECT_EQ(model->windows.size(), 2u);
    EXPECT_EQ(rosterChanges, 0);
    EXPECT_EQ(activeChanges, 0);
    EXPECT_EQ(model->windows.at(WindowIdentityKey{"org.example.Viewer", 2}).lastActiveAt,
              executor.wallNow());
}

TEST_F(WorldRefreshTest, TheActiveWindowCallbackFiresOnAChangeOrALossButNotOnAnArrival) {
    addWindow(refreshedEditorPID, 1);
    addWindow(refreshedEditorPID, 2);
    addWindow(viewerPID, 3);
    desktop->focusWindow(1);
    tick();

    tick();
    EXPECT_EQ(activeChanges, 0) << "the same focused window";

    desktop->focusWindow(2);
    tick();
    EXPECT_EQ(activeChanges, 1) << "another window of the same application";
    desktop->focusWindow(3);
    tick();
    EXPECT_EQ(activeChanges, 2) << "a window of another application";

    desktop->removeWindow(3);
    tick();
    EXPECT_EQ(activeChanges, 3) << "the focused window went";
    tick();
    EXPECT_EQ(activeChanges, 3) << "still none";

    desktop->focusWindow(1);
    tick();
    EXPECT_EQ(activeChanges, 3) << "a focused window after none";
    EXPECT_EQ(rosterChanges, 1) << "window 3 left the admitted set after two absent ticks";
}

TEST_F(WorldRefreshTest, TheRosterCallbackFiresOnceWhenAdmissionChangesAndNeverForTitlesOrBounds) {
    addWindow(refreshedEditorPID, 1);
    tick();

    addWindow(refreshedEditorPID, 2);
    tick();
    EXPECT_EQ(rosterChanges, 1);

    desktop->setTitle(1, "Renamed");
    desktop->setBounds(1, platform::Rect{{5.0, 5.0}, {300.0, 200.0}});
    tick();
    EXPECT_EQ(rosterChanges, 1);

    desktop->removeWindow(2);
    tick();
    EXPECT_EQ(rosterChanges, 1) << "missed once, the window is kept";
    tick();
    EXPECT_EQ(rosterChanges, 2) << "missed twice, it leaves the admitted set";

    // Admission can change without the list changing: a grade from an edge walk.
    addWindow(viewerPID, 3);
    desktop->setSubrole(3, std::string("AXSystemDialog"));
    desktop->setSubrole(1, std::nullopt);
    tick();
    EXPECT_EQ(rosterChanges, 3);
    refresher->noteEdge(executor.wallNow());
    tick();
    EXPECT_EQ(rosterChanges, 4);
    tick();
    EXPECT_EQ(rosterChanges, 4);
}

TEST_F(WorldRefreshTest, TheRosterCallbackFiresOnceWhenAWindowMovesToAnotherDesktop) {
    addWindow(refreshedEditorPID, 1, "Moved", {firstDesktop});
    addWindow(viewerPID, 2, "Stays", {firstDesktop});
    tick();

    desktop->setSpaces(1, {secondDesktop});
    tick();
    EXPECT_EQ(rosterChanges, 1) << "its desktop's items lose it and the other desktop's gain it";
    tick();
    EXPECT_EQ(rosterChanges, 1) << "nothing moved since";

    // Onto both desktops, then back to the first alone: each a change of where it shows.
    desktop->setSpaces(1, {firstDesktop, secondDesktop});
    tick();
    EXPECT_EQ(rosterChanges, 2);
    desktop->setSpaces(1, {firstDesktop});
    tick();
    EXPECT_EQ(rosterChanges, 3);

    // A window the ladder leaves out may move without the bar hearing of it.
    desktop->setSubrole(2, std::string("AXSystemDialog"));
    refresher->noteEdge(executor.wallNow());
    tick();
    EXPECT_EQ(rosterChanges, 4) << "the dialog left the admitted set";
    desktop->setSpaces(2, {secondDesktop});
    tick();
    EXPECT_EQ(rosterChanges, 4);
}

TEST_F(WorldRefreshTest, ObservationsFollowTheEntryRules) {
    desktop->addApplication(30, std::nullopt);
    addWindow(refreshedEditorPID, 1, "Editor");
    addWindow(30, 2, "Anonymous");
    SimulatedWindowDescription menu;
    menu.pid = refreshedEditorPID;
    menu.number = 3;
    menu.layer = 3;
    desktop->addWindow(menu);
    platform::WindowListEntry noOwner;
    noOwner.layer = 0;
    noOwner.number = 4;
    desktop->addRawWindowListEntry(noOwner);
    platform::WindowListEntry bare;
    bare.layer = 0;
    bare.number = 5;
    bare.ownerPID = refreshedEditorPID;
    desktop->addRawWindowListEntry(bare);

    tick();
    EXPECT_EQ(model->windowIDs(), (std::set<std::uint32_t>{1, 2, 5}));
    const auto& anonymous = model->windows.at(WindowIdentityKey{"", 2});
    EXPECT_EQ(anonymous.title, "Anonymous");
    const auto& plain = model->windows.at(WindowIdentityKey{"org.example.Editor", 5});
    EXPECT_EQ(plain.title, "");
    EXPECT_EQ(plain.bounds, platform::Rect::zero());
    EXPECT_FALSE(plain.onScreen);
    EXPECT_EQ(plain.sharingState, 0u);
    EXPECT_FALSE(isAdmitted(plain)) << "an untitled, unshareable, empty window";
}

TEST_F(WorldRefreshTest, MembershipComesFromTheDesktopsAndCoversWindowsOffScreen) {
    addWindow(refreshedEditorPID, 1, "Here", {firstDesktop});
    addWindow(refreshedEditorPID, 2, "There", {secondDesktop});
    addWindow(viewerPID, 3, "Both", {firstDesktop, secondDesktop});
    desktop->setMinimized(1, true);

    tick();
    const auto membership = [&](std::uint32_t number, const char* bundle) {
        return model->windows.at(WindowIdentityKey{bundle, number}).spaceMembership;
    };
    EXPECT_EQ(membership(1, "org.example.Editor"), (std::set<std::string>{"1"}));
    EXPECT_EQ(membership(2, "org.example.Editor"), (std::set<std::string>{"2"}));
    EXPECT_EQ(membership(3, "org.example.Viewer"), (std::set<std::string>{"1", "2"}));
    EXPECT_FALSE(model->windows.at(WindowIdentityKey{"org.example.Editor", 1}).onScreen);
    EXPECT_FALSE(model->windows.at(WindowIdentityKey{"org.example.Editor", 2}).onScreen);

    // Without the per-Space query the Space list's own entries serve.
    desktop->setSpaceWindowQueryAvailable(false);
    tick();
    EXPECT_EQ(membership(3, "org.example.Viewer"), (std::set<std::string>{"1", "2"}));

    // Without a Space list the windows stay, on no Space.
    desktop->setSpaceListReadable(false);
    tick();
    EXPECT_TRUE(membership(3, "org.example.Viewer").empty());
    EXPECT_EQ(model->admittedIdentities().size(), 3u);
    EXPECT_TRUE(model->admittedWindows("1").empty());
}

TEST_F(WorldRefreshTest, AnUnreadableWindowListLetsEveryWindowCountAsAbsent) {
    addWindow(refreshedEditorPID, 1);
    tick();
    desktop->setWindowListReadable(false);
    tick();
    EXPECT_EQ(model->windows.at(WindowIdentityKey{"org.example.Editor", 1}).absentTicks, 1);
    tick();
    EXPECT_TRUE(model->windows.empty());
    EXPECT_EQ(rosterChanges, 1);
}

TEST_F(WorldRefreshTest, AFullScreenWindowKeepsTheDesktopItCameFromAsItsHome) {
    desktop->setCurrentSpace(secondDesktop);
    addWindow(refreshedEditorPID, 10, "Ten");
    addWindow(viewerPID, 11, "Eleven");
    tick();

    const auto fullscreenSpace = desktop->setFullScreen(11, true);
    tick();
    ASSERT_EQ(model->fullscreen.size(), 1u);
    const auto& entry = model->fullscreen.front();
    EXPECT_EQ(entry.spaceID, std::to_string(fullscreenSpace));
    // The first desktop would be the fallback; the ledger knows better.
    EXPECT_EQ(entry.homeSpaceID, "2");
    EXPECT_EQ(entry.window.identity.token, "window:org.example.Viewer:11");
    EXPECT_EQ(entry.window.ownerBundleID, "org.example.Viewer");
    EXPECT_EQ(entry.window.title, "Eleven");
    EXPECT_TRUE(entry.window.isFullScreen);
    EXPECT_FALSE(entry.window.isMinimized);
    EXPECT_EQ(model->homeSpaceID(entry.spaceID), "2");

    desktop->setCurrentSpace(firstDesktop);
    tick();
    tick();
    ASSERT_EQ(model->fullscreen.size(), 1u);
    EXPECT_EQ(model->fullscreen.front().homeSpaceID, "2");

    desktop->setFullScreen(11, false);
    tick();
    EXPECT_TRUE(model->fullscreen.empty());
    EXPECT_TRUE(refresher->homeLedger().homes.empty());
}

TEST_F(WorldRefreshTest, AFullScreenWindowNeverSeenOnADesktopTakesTheFallback) {
    desktop->setCurrentSpace(secondDesktop);
    addWindow(viewerPID, 11, "Eleven");
    desktop->setFullScreen(11, true);
    tick();
    ASSERT_EQ(model->fullscreen.size(), 1u);
    // The current Space is full screen: the first desktop in the system's order.
    EXPECT_EQ(model->fullscreen.front().homeSpaceID, "1");
}

TEST_F(WorldRefreshTest, FullScreenSpacesWithoutAnIdentifiedOwnerAreLeftOut) {
    desktop->addApplication(30, std::nullopt);
    platform::SimulatedSpaceDescription anonymous;
    anonymous.managedSpaceID = 50;
    anonymous.type = 4;
    anonymous.fullscreenWindowNumber = 77;
    anonymous.ownerPID = 30;
    desktop->addSpace(anonymous);
    platform::SimulatedSpaceDescription ownerless;
    ownerless.managedSpaceID = 51;
    ownerless.type = 4;
    ownerless.fullscreenWindowNumber = 78;
    desktop->addSpace(ownerless);
    platform::SimulatedSpaceDescription known;
    known.managedSpaceID = 52;
    known.type = 4;
    known.fullscreenWindowNumber = 79;
    known.ownerPID = refreshedEditorPID;
    desktop->addSpace(known);

    tick();
    ASSERT_EQ(model->fullscreen.size(), 1u);
    EXPECT_EQ(model->fullscreen.front().spaceID, "52");
    EXPECT_EQ(model->fullscreen.front().homeSpaceID, "1");
    EXPECT_EQ(model->fullscreen.front().window.title, "") << "no list entry for window 79";
}

TEST_F(WorldRefreshTest, CallbacksRunInsideTheTickTheActiveWindowFirst) {
    addWindow(refreshedEditorPID, 1);
    desktop->focusWindow(1);
    tick();
    std::vector<std::string> order;
    refresher->onActiveWindowChanged = [&] { order.push_back("active"); };
    refresher->onRosterChanged = [&] { order.push_back("roster"); };
    addWindow(viewerPID, 2);
    desktop->focusWindow(2);
    tick();
    EXPECT_EQ(order, (std::vector<std::string>{"active", "roster"}));
}

} // namespace
} // namespace vorlane
