// The space reserve coordinator on a simulated workspace: one observer follows the frontmost
// application (never this program), refused observers are retried three times half a second
// apart, resized windows go to the reserver with the button state, and a window the user placed
// on purpose is left alone once.
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Vorlane/Controller/SpaceReserveCoordinator.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace vorlane {
namespace {

using platform::AccessibilityElement;

// Element trees are not needed here: only observations, window numbers and the focused window.
class ScriptedAccessibility final : public platform::Accessibility {
public:
    // The pid goes into the upper 32 bits, so pid 10 becomes 42949672960 and cannot collide with
    // small window handles such as 4242 or 999. A handle alone therefore tells application and
    // window elements apart.
    AccessibilityElement applicationElement(std::int32_t pid) override {
        return AccessibilityElement{static_cast<std::uint64_t>(pid) << 32};
    }
    std::optional<platform::AccessibilityValue> attribute(const AccessibilityElement&,
                                                          std::string_view) const override {
        return std::nullopt;
    }
    std::vector<std::string> actionNames(const AccessibilityElement&) const override { return {}; }
    bool performAction(const AccessibilityElement&, std::string_view) override { return false; }
    bool setAttribute(const AccessibilityElement&, std::string_view,
                      const platform::AccessibilityValue&) override {
        return false;
    }
    // Looks the handle up in `numbers`. A handle without an entry yields nullopt, which is how a
    // test presents a window whose number cannot be read.
    std::optional<std::uint32_t> windowNumber(const AccessibilityElement& element) const override {
        const auto found = numbers.find(element.handle);
        if (found == numbers.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    void setMessagingTimeout(platform::Duration) override {}
    // Stands in for registering an observer. A null result means refusal; otherwise the handler
    // lives in the shared map for as long as the returned token does, which is what
    // `observerCount` measures.
    std::shared_ptr<platform::Disposable> observeNotifications(
        std::int32_t pid, std::vector<std::string> names,
        std::function<void(const AccessibilityElement&, std::string_view)> handler) override {
        // Recorded before the refusal check, so `attempts` counts refused tries as well as
        // successful ones. The retry tests depend on that.
        attempts.push_back(pid);
        if (refused.contains(pid)) {
            return nullptr;
        }
        // Reached only on success, so a refusal leaves the names of the last accepted observer in
        // place.
        observedNames = names;
        // Keys come from a counter and not from the pid, so two observers of one application would
        // both show up in the count instead of one replacing the other.
        const int key = nextKey++;
        handlers[key] = {pid, std::move(handler)};
        // The token gets only a weak pointer to the map and erases just its own key, so holding a
        // token does not keep the map alive.
        return platform::makeRegistryToken<std::map<int, Observer>>(
            std::weak_ptr<std::map<int, Observer>>(liveHandlers()),
            [key](std::map<int, Observer>& live) { live.erase(key); });
    }

    // Posts a resize (or another notification) of the window element to the observers of
    // `pid`.
    void resize(std::int32_t pid, AccessibilityElement window,
                std::string_view notification = "AXWindowResized") {
        // Iterates over a copy, because a handler may drop or add observers while it runs, and
        // erasing from the live map would invalidate the iterator.
        const auto live = *liveHandlers();
        for (const auto& [key, observer] : live) {
            if (observer.pid == pid) {
                observer.handler(window, notification);
            }
        }
    }
    std::size_t observerCount() const { return liveHandlers()->size(); }

    struct Observer {
        std::int32_t pid = 0;
        std::function<void(const AccessibilityElement&, std::string_view)> handler;
    };
    // Window numbers by element handle; the fixture fills in 4242 -> 77.
    std::map<std::uint64_t, std::uint32_t> numbers;
    // Pids whose observation is refused. Tests change this set midway to make an application
    // observable or unobservable.
    std::set<std::int32_t> refused;
    std::vector<std::int32_t> attempts;
    std::vector<std::string> observedNames;

private:
    const std::shared_ptr<std::map<int, Observer>>& liveHandlers() const { return handlersHolder_; }
    // Shared ownership exists so that tokens can refer to the map weakly. This member must stay
    // declared before `handlers`, which is bound to the map it creates.
    std::shared_ptr<std::map<int, Observer>> handlersHolder_ =
        std::make_shared<std::map<int, Observer>>();
    // An alias for the map inside the holder. Giving the holder another map would leave this
    // reference behind, so change the contents and never the pointer.
    std::map<int, Observer>& handlers = *handlersHolder_;
    int nextKey = 0;
};

// Keeps the marks in a plain set and logs every `reserve` call, so tests can tell "not asked" (no
// call) from "asked and declined" (a call that returned false).
class RecordingReserver final : public SpaceReserving {
public:
    std::optional<AccessibilityElement> copyFocusedElement() override { return focused; }
    bool isUserIntentional(std::uint32_t id) const override { return intentional.contains(id); }
    void markUserIntentional(std::uint32_t id) override { intentional.insert(id); }
    void clearUserIntentional(std::uint32_t id) override { intentional.erase(id); }
    bool reserve(const AccessibilityElement&, std::uint32_t id, bool buttonDown, const DockEdge&,
                 const platform::Rect& zone, bool respects) override {
        // Stored before the decision, so declined calls count too.
        calls.push_back(Call{id, buttonDown, zone, respects});
        // As the reserver decides: nothing while a button is down or for a deliberate placement.
        return !buttonDown && !(respects && intentional.contains(id));
    }

    struct Call {
        std::uint32_t id;
        bool buttonDown;
        platform::Rect zone;
        bool respects;
    };
    // Empty until a test sets it. Only the path through `reserveFrontmostWindow` needs it, as a
    // notification brings its own window element.
    std::optional<AccessibilityElement> focused;
    std::set<std::uint32_t> intentional;
    std::vector<Call> calls;
};

class SpaceReserve : public test_support::ExecutorFixture {
protected:
    static constexpr std::int32_t ownPID = 1;
    static constexpr std::int32_t editorPID = 10;
    static constexpr std::int32_t viewerPID = 20;

    void SetUp() override {
        ExecutorFixture::SetUp();
        desktop->addApplication(ownPID, std::string("app.vorlane.app"));
        desktop->addApplication(editorPID, std::string("org.example.Editor"));
        desktop->addApplication(viewerPID, std::string("org.example.Viewer"));
        // Ties the fixture's window (handle 4242) to number 77, the id that the marks, calls and
        // log lines below refer to.
        accessibility->numbers = {{window.handle, 77}};
        // The button callback reads the fixture's member at each call, so a test can flip
        // `buttonDown` between two events without rebuilding the coordinator.
        coordinator = SpaceReserveCoordinator::create(SpaceReserveCoordinator::Collaborators{
            reserver, desktop, accessibility, [this] { return buttonDown; }, ownPID, &executor});
        // Both the flag and the zone are needed before any window reaches the reserver, so each
        // test starts with them set and removes them only on purpose.
        coordinator->enabled = true;
        coordinator->currentZone = platform::Rect{{0, 0}, {1440, 60}};
    }
    void TearDown() override {
        // The coordinator holds a raw pointer to the executor and its callback captures the
        // fixture, so it is released before the base class tears down.
        coordinator.reset();
        ExecutorFixture::TearDown();
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<ScriptedAccessibility> accessibility =
        std::make_shared<ScriptedAccessibility>();
    std::shared_ptr<RecordingReserver> reserver = std::make_shared<RecordingReserver>();
    AccessibilityElement window{4242};
    bool buttonDown = false;
    std::shared_ptr<SpaceReserveCoordinator> coordinator;
};

TEST_F(SpaceReserve, WatchesTheFrontmostApplicationOnceAndNeverItself) {
    // Must exist before the first subscription, because the registration line is written during
    // that call.
    test_support::CapturedDebugLog log;
    desktop->activateApplication(editorPID);
    coordinator->subscribeToFrontmost();
    // Asking again for an application that is already observed makes no second attempt: `attempts`
    // still holds one entry.
    coordinator->subscribeToFrontmost();
    EXPECT_EQ(accessibility->attempts, (std::vector<std::int32_t>{editorPID}));
    EXPECT_EQ(accessibility->observedNames,
              (std::vector<std::string>{"AXWindowResized", "AXWindowMoved"}));
    EXPECT_EQ(coordinator->observedPID(), editorPID);
    EXPECT_EQ(accessibility->observerCount(), 1u);

    desktop->activateApplication(viewerPID);
    coordinator->subscribeToFrontmost();
    EXPECT_EQ(coordinator->observedPID(), viewerPID);
    EXPECT_EQ(accessibility->observerCount(), 1u) << "the editor's observer was not dropped";

    // Bringing the program itself to the front drops the viewer's observer without registering a
    // new one, and leaves no line in the log.
    desktop->activateApplication(ownPID);
    coordinator->subscribeToFrontmost();
    EXPECT_FALSE(coordinator->isObserving());
    EXPECT_EQ(accessibility->observerCount(), 0u);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"[vorlane] reserve observer registered on pid 10",
                                        "[vorlane] reserve observer registered on pid 20"}));
}

TEST_F(SpaceReserve, RetriesARefusedObserverThreeTimesThenGivesUpUntilAskedAgain) {
    test_support::CapturedDebugLog log;
    accessibility->refused = {editorPID};
    desktop->activateApplication(editorPID);
    coordinator->subscribeToFrontmost();
    EXPECT_EQ(accessibility->attempts.size(), 1u);
    // Each round stops one millisecond short of the half second and then crosses it. In round 1
    // the count is still 1 after 499 ms and becomes 2 at 500 ms; after round 3 it is 4, the first
    // try plus three retries.
    for (int retry = 1; retry <= 3; ++retry) {
        executor.advanceBy(std::chrono::milliseconds(499));
        EXPECT_EQ(accessibility->attempts.size(), static_cast<std::size_t>(retry));
        executor.advanceBy(std::chrono::milliseconds(1));
        EXPECT_EQ(accessibility->attempts.size(), static_cast<std::size_t>(retry + 1));
    }
    // Room for ten more half-second intervals, so a retry beyond the budget would be seen here.
    executor.advanceBy(std::chrono::seconds(5));
    EXPECT_EQ(accessibility->attempts.size(), 4u);
    EXPECT_FALSE(coordinator->hasPendingRetry());
    EXPECT_EQ(log.lines.back(),
              "[vorlane] reserve observer subscribe retry budget exhausted for pid 10");

    // The next activation of the same application still makes one attempt.
    coordinator->subscribeToFrontmost();
    EXPECT_EQ(accessibility->attempts.size(), 5u);
    // The spent budget is not refilled by that single attempt: no retry follows it and the count
    // stays at 5.
    executor.advanceBy(std::chrono::seconds(5));
    EXPECT_EQ(accessibility->attempts.size(), 5u);

    // Another application gets a budget of its own.
    accessibility->refused.clear();
    desktop->activateApplication(viewerPID);
    coordinator->subscribeToFrontmost();
    EXPECT_EQ(coordinator->observedPID(), viewerPID);
    // The failures counted for the editor do not carry over once the viewer has been observed.
    EXPECT_EQ(coordinator->subscribeFailureCount, 0);
}

// Retries that keep failing tell the log once why and once that they gave up: later
// activations of the same application add nothing, one that could be observed in between is
// news again.
TEST_F(SpaceReserve, AFailingObserverIsLoggedOnceWithItsReasonAndOnceWhenItGivesUp) {
    test_support::CapturedDebugLog log;
    accessibility->refused = {editorPID};
    desktop->activateApplication(editorPID);
    // The first round uses up the retries and the later three make one failing attempt each, yet
    // the whole loop leaves just two lines.
    for (int activation = 0; activation < 4; ++activation) {
        coordinator->subscribeToFrontmost();
        executor.advanceBy(std::chrono::seconds(5));
    }
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.lines[0].starts_with("[vorlane] reserve observer create failed for pid 10: "))
        << log.lines[0];
    EXPECT_NE(log.lines[0].find("cannot be observed"), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.lines[1],
              "[vorlane] reserve observer subscribe retry budget exhausted for pid 10");

    accessibility->refused.clear();
    coordinator->subscribeToFrontmost();
    ASSERT_TRUE(coordinator->isObserving());
    // The successful observation resets what has been reported. Dropping it here lets the next
    // subscription try the editor afresh instead of finding it already observed.
    coordinator->unsubscribe();
    accessibility->refused = {editorPID};
    coordinator->subscribeToFrontmost();
    executor.advanceBy(std::chrono::seconds(5));
    // Two lines from the first series, one for the registration in between (index 2), and two for
    // the new series of failures (indexes 3 and 4).
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_TRUE(log.lines[3].starts_with("[vorlane] reserve observer create failed for pid 10"));
    EXPECT_EQ(log.lines[4],
              "[vorlane] reserve observer subscribe retry budget exhausted for pid 10");
}

TEST_F(SpaceReserve, ARetryForAnApplicationNoLongerInQuestionDoesNothing) {
    accessibility->refused = {editorPID};
    desktop->activateApplication(editorPID);
    coordinator->subscribeToFrontmost();
    // The retry already scheduled was meant for the editor. Changing the pid in question by hand
    // makes it stale when it fires.
    coordinator->subscribeRetryPID = viewerPID;
    desktop->activateApplication(viewerPID);
    executor.advanceBy(std::chrono::seconds(1));
    // The stale retry neither tries the editor again nor subscribes to the viewer, although the
    // viewer is frontmost by then.
    EXPECT_EQ(accessibility->attempts, (std::vector<std::int32_t>{editorPID}));
}

TEST_F(SpaceReserve, DisablingTheReserveCancelsAPendingRetry) {
    accessibility->refused = {editorPID};
    desktop->activateApplication(editorPID);
    coordinator->subscribeToFrontmost();
    // Guards the test's meaning: without a pending retry, the unchanged count at the end would
    // prove nothing.
    ASSERT_TRUE(coordinator->hasPendingRetry());
    coordinator->enabled = false;
    coordinator->unsubscribe();
    coordinator->subscribeRetryPID.reset();
    coordinator->subscribeFailureCount = 0;
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(accessibility->attempts.size(), 1u);
}

TEST_F(SpaceReserve, AResizeWithTheButtonDownMarksTheWindowAndTheNextApplyHonoursItOnce) {
    test_support::CapturedDebugLog log;
    desktop->activateApplication(editorPID);
    coordinator->subscribeToFrontmost();

    buttonDown = true;
    // With the button down the reserver is still asked, but it declines; the mark on 77 is set for
    // the next activation.
    accessibility->resize(editorPID, window);
    ASSERT_EQ(reserver->calls.size(), 1u);
    EXPECT_TRUE(reserver->calls[0].buttonDown);
    EXPECT_EQ(reserver->calls[0].zone, (platform::Rect{{0, 0}, {1440, 60}}));
    EXPECT_TRUE(reserver->isUserIntentional(77));

    buttonDown = false;
    reserver->focused = window;
    // The marked window is skipped before the reserver is asked, so the call count stays at 1, and
    // the mark is used up in the same step. The second activation finds no mark and clamps.
    coordinator->reserveFrontmostWindow();
    EXPECT_EQ(reserver->calls.size(), 1u) << "the user's placement was clamped at once";
    EXPECT_FALSE(reserver->isUserIntentional(77));
    coordinator->reserveFrontmostWindow();
    ASSERT_EQ(reserver->calls.size(), 2u);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[vorlane] reserve observer registered on pid 10",
                             "[vorlane] reserve resize: id 77 buttonDown true clamped false",
                             "[vorlane] reserve activation: id 77 is user-intentional, honored "
                             "once and mark cleared",
                             "[vorlane] reserve activation: id 77 buttonDown false clamped true"}));
}

TEST_F(SpaceReserve, WithoutRespectForDeliberateDragsAMarkedWindowIsClampedAtOnce) {
    coordinator->respectsDeliberateDrag = false;
    // The mark is set directly, without a drag. With respect switched off the activation path does
    // not stop at it, and the reserver is told to ignore it as well.
    reserver->intentional = {77};
    reserver->focused = window;
    coordinator->reserveFrontmostWindow();
    ASSERT_EQ(reserver->calls.size(), 1u);
    EXPECT_FALSE(reserver->calls[0].respects);
}

TEST_F(SpaceReserve, AResizeWithoutTheButtonClearsTheMarkBeforeAsking) {
    desktop->activateApplication(editorPID);
    coordinator->subscribeToFrontmost();
    reserver->intentional = {77};
    accessibility->resize(editorPID, window);
    ASSERT_EQ(reserver->calls.size(), 1u);
    EXPECT_FALSE(reserver->calls[0].buttonDown);
    // Order matters here: if the mark were still set when the reserver is asked with `respects`
    // true, it would decline and the window would stay in the zone.
    EXPECT_FALSE(reserver->isUserIntentional(77));
}

// Both notifications share one path; the log differs only in saying "move" instead of "resize".
TEST_F(SpaceReserve, AMovedWindowGoesToTheReserverAsAResizedOneDoes) {
    test_support::CapturedDebugLog log;
    desktop->activateApplication(editorPID);
    coordinator->subscribeToFrontmost();
    buttonDown = true;
    accessibility->resize(editorPID, window, "AXWindowMoved");
    buttonDown = false;
    accessibility->resize(editorPID, window, "AXWindowMoved");
    ASSERT_EQ(reserver->calls.size(), 2u);
    EXPECT_TRUE(reserver->calls[0].buttonDown);
    EXPECT_FALSE(reserver->calls[1].buttonDown);
    EXPECT_FALSE(reserver->isUserIntentional(77)) << "a move without the button clears the mark";
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[vorlane] reserve observer registered on pid 10",
                             "[vorlane] reserve move: id 77 buttonDown true clamped false",
                             "[vorlane] reserve move: id 77 buttonDown false clamped true"}));
}

// Three blocked states in turn, each tried through both entrances, a notification and an
// activation. The subscription comes first so that the notifications do reach a live handler.
TEST_F(SpaceReserve, NothingHappensWhileDisabledWithoutAZoneOrWithoutAWindowNumber) {
    desktop->activateApplication(editorPID);
    coordinator->subscribeToFrontmost();
    reserver->focused = window;
    coordinator->enabled = false;
    accessibility->resize(editorPID, window);
    coordinator->reserveFrontmostWindow();
    coordinator->enabled = true;
    coordinator->currentZone.reset();
    accessibility->resize(editorPID, window);
    coordinator->reserveFrontmostWindow();
    // The zone is put back so that the missing window number is the only obstacle left: 999 has no
    // entry in `numbers`.
    coordinator->currentZone = platform::Rect{{0, 0}, {10, 10}};
    accessibility->resize(editorPID, AccessibilityElement{999});
    reserver->focused = AccessibilityElement{999};
    coordinator->reserveFrontmostWindow();
    EXPECT_TRUE(reserver->calls.empty());
}

TEST_F(SpaceReserve, AResizeReportedAfterTheCoordinatorWentIsIgnored) {
    desktop->activateApplication(editorPID);
    coordinator->subscribeToFrontmost();
    auto handlerKeeper = accessibility; // the observer may outlive the coordinator
    coordinator.reset();
    EXPECT_EQ(accessibility->observerCount(), 0u) << "the coordinator's end drops its observer";
    // The map is empty by now, so no handler runs and nothing can reach into the destroyed
    // coordinator.
    accessibility->resize(editorPID, window);
    EXPECT_TRUE(reserver->calls.empty());
}

} // namespace
} // namespace vorlane

namespace vorlane {
namespace {

// Uses the real `SpaceReserver` behind its hosted wrapper in place of the recording double, with
// the simulated desktop also serving as the accessibility source.
class HostedReserve : public test_support::ExecutorFixture {};

TEST_F(HostedReserve, TheSpaceReserverFindsTheFocusedWindowOfTheFrontmostApplication) {
    test_support::CapturedDebugLog log;
    auto desktop = platform::SimulatedDesktop::create();
    desktop->addDesktopSpace();
    desktop->addApplication(10, std::string("org.example.Editor"));
    platform::SimulatedWindowDescription window;
    window.pid = 10;
    window.number = 31;
    window.title = "Notes";
    desktop->addWindow(window);
    desktop->activateApplication(10);
    // Activation chooses the application and focus chooses the window within it; the reserver has
    // to follow both to arrive at number 31.
    desktop->focusWindow(31);
    auto reserver = std::make_shared<HostedSpaceReserver>(
        std::make_shared<SpaceReserver>(desktop, desktop, executor));
    auto coordinator = SpaceReserveCoordinator::create(SpaceReserveCoordinator::Collaborators{
        reserver, desktop, desktop, [] { return false; }, 1, &executor});
    coordinator->enabled = true;
    coordinator->currentZone = platform::Rect{{0, 840}, {1440, 60}};

    // The mark doubles as a probe: it is cleared only if the coordinator resolves the focused
    // window to 31, so a failed lookup would leave it set.
    reserver->markUserIntentional(31);
    coordinator->reserveFrontmostWindow();
    EXPECT_FALSE(reserver->isUserIntentional(31)) << "honoured once, then the mark is gone";
    // With the mark gone this call goes through to the reserver, which the log line with its
    // "clamped" result shows.
    coordinator->reserveFrontmostWindow();
    EXPECT_EQ(log.lines.back(),
              "[vorlane] reserve activation: id 31 buttonDown false clamped false")
        << "the window has no frame to read here, so it stays as it is";
}

} // namespace
} // namespace vorlane
