// The application delegate over recording fakes: start-up order, termination, the status menu,
// workspace events and their refresh tiers, the screen-space reserve and launch at login.
#include "Vorlane/Shell/AppDelegate.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Platform/Scheduling/FirstPicture.h"
#include "Platform/Scheduling/TerminationMoments.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Vorlane/Shell/ShellFakes.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <QWidget>
#include <algorithm>

#include <gtest/gtest.h>

namespace vorlane::shell {
namespace {

using fakes::ShellHarness;
using test_support::ExecutorFixture;
using Lines = std::vector<std::string>;

// Tests share one harness and a cursor into its trace: they act, then compare the lines recorded
// since the last look with an exact list. Comparing whole lists pins the order and also catches
// extra calls. Tests that need several configurations build their own ShellHarness per case and
// read that trace directly, without the cursor.
class AppDelegateTest : public ExecutorFixture {
protected:
    // The trace from the mark on, and the mark moved to its end.
    Lines since() {
        // With ten lines recorded and the mark at 7, this copies the last three, and the mark then
        // moves to 10. The shared trace must not be cleared once the mark is above zero, or this
        // start iterator would lie past the end; the tests that clear a trace do so on a local
        // harness. The cast is there because iterator arithmetic takes a signed offset.
        Lines lines(shell.trace->begin() + static_cast<std::ptrdiff_t>(mark), shell.trace->end());
        mark = shell.trace->size();
        return lines;
    }
    // Moves the mark past the start-up lines, so the first since() reports only what the test
    // itself caused. Tests that replace dependencies or drop the controller do so before this
    // call, because the delegate is built and started here.
    void startUp() {
        shell.make()->startUp();
        mark = shell.trace->size();
    }

    // The executor comes from the base fixture, so it is constructed before this harness and
    // destroyed after it.
    ShellHarness shell{executor};
    std::size_t mark = 0;
};

TEST_F(AppDelegateTest, StartUpRunsItsStepsInOrder) {
    struct Case {
        std::map<std::string, std::string> environment;
        Lines trace;
    };
    // Besides the order, the two traces show what is conditional: the override line appears
    // between panels.allow and probeChain only when its variable is set, and setGrouping is
    // missing altogether without VORLANE_GROUPED. The number after makeController is the height of
    // the visible frame, 770 on the harness's screen. No grants.request line appears, since the
    // harness starts with accessibility granted.
    const std::vector<Case> cases = {
        {{},
         {"panels.allow", "probeChain", "app.policy accessory", "makeWorld", "world.refreshTick",
          "world.noteEdge", "makeController 770", "world.setCallbacks", "controller.start",
          "world.start", "ledger.start", "statusItem.install", "grants.startRecheck",
          "updater.start", "reserve.subscribe", "reserve.reserveFrontmost"}},
        {{{"VORLANE_CONFIG_OVERRIDE_PATH", "/tmp/x/config.json"},
          {"VORLANE_GROUPED", "0"},
          {"VORLANE_UITEST", "1"}},
         {"panels.allow", "configOverride /tmp/x/config.json", "probeChain", "app.policy regular",
          "makeWorld", "world.refreshTick", "world.noteEdge", "makeController 770",
          "world.setCallbacks", "controller.start", "world.start", "ledger.start",
          "statusItem.install", "controller.setGrouping false", "grants.startRecheck",
          "updater.start", "reserve.subscribe", "reserve.reserveFrontmost"}},
    };
    for (const auto& c : cases) {
        // A new harness for each case keeps the environment and the trace of one from leaking into
        // the next; only the executor is shared.
        ShellHarness harness(executor);
        harness.environment = c.environment;
        harness.make()->startUp();
        EXPECT_EQ(*harness.trace, c.trace);
    }
}

TEST_F(AppDelegateTest, EnvironmentValuesAreReadExactly) {
    struct Case {
        std::string name;
        std::string value;
        std::string expected;
    };
    // Only the exact text 1 switches either variable on. VORLANE_GROUPED set to an empty string
    // still counts as set and forces grouping off, which differs from leaving it unset, where
    // setGrouping is not called at all.
    const std::vector<Case> cases = {
        {"VORLANE_UITEST", "true", "app.policy accessory"},
        {"VORLANE_UITEST", "0", "app.policy accessory"},
        {"VORLANE_UITEST", "1", "app.policy regular"},
        {"VORLANE_GROUPED", "1", "controller.setGrouping true"},
        {"VORLANE_GROUPED", "", "controller.setGrouping false"},
        {"VORLANE_GROUPED", "yes", "controller.setGrouping false"},
    };
    for (const auto& c : cases) {
        ShellHarness harness(executor);
        harness.environment[c.name] = c.value;
        harness.make()->startUp();
        // Only the one line the variable decides is looked for, so these cases do not depend on
        // the rest of the start-up order.
        EXPECT_NE(std::find(harness.trace->begin(), harness.trace->end(), c.expected),
                  harness.trace->end())
            << c.name << "=" << c.value;
    }
}

TEST_F(AppDelegateTest, AProbeTakingTheLaunchStopsStartUp) {
    shell.probeTakesLaunch = true;
    auto delegate = shell.make();
    delegate->startUp();
    // Start-up ends at the probe's answer, before the application policy is set and before a world
    // or a bar is made. With no bar there is nothing to save, so termination need not be deferred.
    EXPECT_EQ(*shell.trace, (Lines{"panels.allow", "probeChain"}));
    EXPECT_EQ(delegate->controller(), nullptr);
    EXPECT_FALSE(shell.statusItem->installed);
    EXPECT_EQ(delegate->shouldTerminate(), TerminateReply::now);
}

TEST_F(AppDelegateTest, TheRouterAnsweringFirstLeavesTheChainUnasked) {
    // Answers yes without writing to the trace. The missing probeChain line therefore shows that
    // the router is asked before the chain, and that its yes is enough to stop start-up.
    struct TakingRouter final : ProbeRouterPort {
        bool takesLaunch() override { return true; }
    };
    shell.deps.probeRouter = std::make_shared<TakingRouter>();
    shell.make()->startUp();
    EXPECT_EQ(*shell.trace, (Lines{"panels.allow"}));
}

TEST_F(AppDelegateTest, TheLiveProbeHooksGetTheStartedBarLast) {
    std::shared_ptr<BarControllerPort> handed;
    // The hook writes into the same trace as the fakes, so its place among the start-up steps can
    // be checked. It captures locals by reference, which holds because it runs inside startUp(),
    // while they are alive.
    shell.deps.startLiveProbeHooks = [&](std::shared_ptr<BarControllerPort> controller) {
        shell.trace->push_back("liveProbeHooks");
        handed = std::move(controller);
    };
    auto delegate = shell.make();
    delegate->startUp();
    ASSERT_FALSE(shell.trace->empty());
    EXPECT_EQ(shell.trace->back(), "liveProbeHooks");
    EXPECT_EQ(std::count(shell.trace->begin(), shell.trace->end(), "liveProbeHooks"), 1);
    EXPECT_NE(handed, nullptr);
    // The hook must receive the very controller the delegate keeps, not a second one made for it.
    EXPECT_EQ(handed, delegate->controller());
}

TEST_F(AppDelegateTest, ALaunchAProbeTookStartsNoLiveProbeHook) {
    shell.probeTakesLaunch = true;
    bool started = false;
    shell.deps.startLiveProbeHooks = [&](std::shared_ptr<BarControllerPort>) { started = true; };
    shell.make()->startUp();
    EXPECT_FALSE(started);
}

TEST_F(AppDelegateTest, GrantsAreAskedOnlyWhenAccessibilityIsMissing) {
    struct Case {
        GrantState grants;
        bool asked;
    };
    // The first flag is accessibility and the second is window pictures. Missing pictures alone
    // ask for nothing, while missing accessibility asks for both grants, even in the case where
    // pictures are already granted.
    for (const auto& c : {Case{{true, true}, false}, Case{{true, false}, false},
                          Case{{false, true}, true}, Case{{false, false}, true}}) {
        ShellHarness harness(executor);
        harness.grants->state = c.grants;
        harness.make()->startUp();
        const Lines expected = {"grants.request axTrust", "grants.request screenCapture"};
        // The search needs the two requests next to each other and in this order. The count below
        // adds that no further request stands elsewhere in the trace, which the search alone would
        // not notice.
        const auto at = std::search(harness.trace->begin(), harness.trace->end(), expected.begin(),
                                    expected.end());
        EXPECT_EQ(at != harness.trace->end(), c.asked);
        const auto requests = std::count_if(
            harness.trace->begin(), harness.trace->end(),
            [](const std::string& line) { return line.starts_with("grants.request"); });
        EXPECT_EQ(requests, c.asked ? 2 : 0);
    }
}

TEST_F(AppDelegateTest, NoScreenGivesTheFallbackFrame) {
    // The screens are emptied before the delegate is made, so both the metrics query and the
    // start-up below have to work without any screen.
    shell.screens->setScreens({});
    auto delegate = shell.make();
    EXPECT_EQ(delegate->primaryScreenMetrics(), AppDelegate::fallbackScreenMetrics());
    EXPECT_EQ(AppDelegate::fallbackScreenMetrics().frame, (platform::Rect{{0, 0}, {1440, 900}}));
    EXPECT_EQ(AppDelegate::fallbackScreenMetrics().visibleFrame,
              (platform::Rect{{0, 0}, {1440, 875}}));
    // Start-up takes the same fallback: the controller is made with 875, the height of the
    // fallback's visible frame, and not with 900, the height of its full frame.
    delegate->startUp();
    EXPECT_NE(std::find(shell.trace->begin(), shell.trace->end(), "makeController 875"),
              shell.trace->end());
}

// ---- Termination ----

TEST_F(AppDelegateTest, QuittingWaitsForTheBarToSaveThenTearsDownOnce) {
    startUp();
    auto delegate = shell.delegate;
    EXPECT_GT(delegate->observerCount(), 0u);
    // With a bar present, a quit only begins the save. The fake controller keeps the completion in
    // pendingShutdown, so the test can look at the state between request and teardown, where
    // shouldTerminate() has to answer later.
    delegate->requestQuit();
    EXPECT_EQ(delegate->shouldTerminate(), TerminateReply::later);
    delegate->requestQuit();
    EXPECT_TRUE(delegate->terminationInFlight());
    // Focus mode's hidden applications come back, and one save runs however often quit is asked.
    EXPECT_EQ(since(), (Lines{"controller.revealFocusHidden", "controller.shutdown"}));
    ASSERT_TRUE(shell.controller->pendingShutdown);
    // Completing the save runs the whole teardown synchronously. The sources of events, from the
    // reserve to the world, are stopped before the controller they report to, and the program is
    // told to end last.
    shell.controller->pendingShutdown();
    EXPECT_EQ(since(), (Lines{"reserve.unsubscribe", "ledger.stop", "statusItem.remove",
                              "world.stop", "controller.stop", "app.terminate 0"}));
    EXPECT_EQ(delegate->observerCount(), 0u);
    EXPECT_FALSE(shell.reserve->enabled);
    EXPECT_FALSE(shell.ledger->onChange);
    // Removed observers hear nothing more.
    shell.desktop->addApplication(41, std::string("org.example.Editor"));
    // The executor is run after the activation as well, so a reaction that was merely queued would
    // show up in the trace too.
    shell.desktop->activateApplication(41);
    executor.runUntilIdle();
    EXPECT_EQ(since(), Lines{});
}

// Whoever waits for the end hears it deferred once the bar's save is queued, and hears it come
// once the bar has saved and before anything is torn down, each once however often the quit is
// asked for and the teardown run.
TEST_F(AppDelegateTest, TheTerminationMomentsFrameTheBarsSave) {
    startUp();
    auto delegate = shell.delegate;
    // The observers capture a copy of the shared pointer to the trace, so their lines fall between
    // those of the fakes and the order of both can be compared as one list.
    const auto trace = shell.trace;
    // The returned handles are kept until the end and disposed by hand, so these callbacks do not
    // stay registered for longer than the test needs them.
    const auto deferred = platform::observeTermination(platform::TerminationMoment::deferred,
                                                       [trace] { trace->push_back("deferred"); });
    const auto ending = platform::observeTermination(
        platform::TerminationMoment::willTerminate, [trace] { trace->push_back("willTerminate"); });
    delegate->requestQuit();
    delegate->requestQuit();
    // The deferred moment follows controller.shutdown, so whoever hears it knows that the save has
    // already been asked for. The second request adds neither another save nor another notice.
    EXPECT_EQ(since(), (Lines{"controller.revealFocusHidden", "controller.shutdown", "deferred"}));
    ASSERT_TRUE(shell.controller->pendingShutdown);
    shell.controller->pendingShutdown();
    // The teardown has already run through the save's completion. This further call must find that
    // out and add nothing, which is why each line is expected once below.
    delegate->willTerminate();
    deferred->dispose();
    ending->dispose();
    EXPECT_EQ(since(),
              (Lines{"willTerminate", "reserve.unsubscribe", "ledger.stop", "statusItem.remove",
                     "world.stop", "controller.stop", "app.terminate 0"}));
}

TEST_F(AppDelegateTest, QuittingWithoutABarEndsAtOnce) {
    // Without a controller there are no hidden applications to reveal and no save to wait for, so
    // requestQuit() tears down before it returns. The trace is the usual teardown without
    // controller.stop.
    shell.withController = false;
    startUp();
    shell.delegate->requestQuit();
    EXPECT_EQ(since(), (Lines{"reserve.unsubscribe", "ledger.stop", "statusItem.remove",
                              "world.stop", "app.terminate 0"}));
    EXPECT_EQ(shell.delegate->shouldTerminate(), TerminateReply::now);
}

TEST_F(AppDelegateTest, ADelegateNeverLaunchedTerminatesNow) {
    EXPECT_EQ(shell.make()->shouldTerminate(), TerminateReply::now);
}

// ---- Status menu ----

TEST_F(AppDelegateTest, StatusMenuRowsFollowTheGrants) {
    struct Case {
        GrantState grants;
        Lines titles;
        std::string toolTip;
    };
    // When both grants are missing only the accessibility notice is shown, so it takes precedence
    // over the one about pictures. A notice brings its own separator; with everything granted the
    // menu starts directly with the update row and has no leading separator.
    const std::vector<Case> cases = {
        {{true, true},
         {"Check for Updates\u2026", "Settings\u2026", "-", "Quit Vorlane"},
         "Vorlane"},
        {{false, false},
         {"Accessibility bus unavailable, windows hidden", "-", "Check for Updates\u2026",
          "Settings\u2026", "-", "Quit Vorlane"},
         "Accessibility bus unavailable, windows hidden"},
        {{true, false},
         {"Window pictures unavailable, previews show icons", "-", "Check for Updates\u2026",
          "Settings\u2026", "-", "Quit Vorlane"},
         "Window pictures unavailable, previews show icons"},
    };
    for (const auto& c : cases) {
        ShellHarness harness(executor);
        harness.grants->state = c.grants;
        harness.make()->startUp();
        auto menu = harness.statusItem->open();
        EXPECT_EQ(menu.titles(), c.titles);
        // The notice row must not be choosable. The condition only bites when accessibility is
        // missing, because the first row is then that notice; with the grant present the
        // right-hand side is false and the check passes.
        EXPECT_FALSE(menu.isEnabled(menu.items().front()) && !c.grants.axTrust);
        EXPECT_TRUE(menu.isEnabled(*menu.item("Quit Vorlane")));
        EXPECT_EQ(harness.statusItem->toolTip, c.toolTip);
        // Rebuilt in place: no duplicates.
        harness.delegate->rebuildStatusMenu(menu);
        EXPECT_EQ(menu.titles(), c.titles);
    }
}

TEST_F(AppDelegateTest, TheStatusMenusUpdateRowRunsOneCheckAtATimeAndNeedsAnUpdater) {
    startUp();
    auto menu = shell.statusItem->open();
    // The row points into the menu, so the menu is kept in a local for as long as the row is used.
    const auto* row = menu.item("Check for Updates\u2026");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(menu.isEnabled(*row));
    row->action();
    // A second choice while the first check runs starts none.
    shell.statusItem->open().item("Check for Updates\u2026")->action();
    EXPECT_EQ(shell.updater->calls, Lines{"check"});
    // The fake updater leaves a check running until it is told to finish. Only after this does
    // another choice start a second check, which makes two calls in all for three choices.
    shell.updater->finishCycle();
    shell.statusItem->open().item("Check for Updates\u2026")->action();
    EXPECT_EQ(shell.updater->calls, (Lines{"check", "check"}));

    ShellHarness without(executor);
    // An empty factory means start-up makes no updater. The menu then leaves the update row out
    // instead of showing it disabled.
    without.deps.makeUpdater = {};
    without.make()->startUp();
    EXPECT_EQ(without.statusItem->open().titles(), (Lines{"Settings\u2026", "-", "Quit Vorlane"}));
    EXPECT_EQ(without.delegate->updateController(), nullptr);
}

TEST_F(AppDelegateTest, StatusMenuShowsTheBarsNoticesAndRevealsAMovedFile) {
    ShellHarness harness(executor);
    harness.grants->state = {true, false};
    // Each field ends up in a particular row: the subject forms the heading with "could not be
    // read", refusal and consequence are joined into one row, the remedy has its own, and the file
    // gives the row that reveals it.
    StoreDamage damage;
    damage.subject = "Bar settings";
    damage.refusal = "It is not a configuration.";
    damage.consequence = "The bar started from a retained version.";
    damage.remedy = "Keep the renamed file to look at it later.";
    damage.fileURL = "/support/config (unreadable).vorlanepreset";
    harness.deps.storeDamages = [damage] { return std::vector<StoreDamage>{damage}; };
    std::vector<std::filesystem::path> revealed;
    harness.deps.revealFile = [&revealed](const std::filesystem::path& file) {
        revealed.push_back(file);
    };
    // The notices are put on the fake controller beforehand, and the menu reads them from it when
    // it opens.
    harness.controller->notices.recoveryNotice = "Your configuration was recovered.";
    harness.controller->notices.stepNotice = "Undoing it left one item out.";
    harness.make()->startUp();

    auto menu = harness.statusItem->open();
    // The order is fixed: the missing grant, then the damaged store, then the bar's recovery
    // notice and its step notice. One separator closes the whole group, however many notices it
    // holds.
    EXPECT_EQ(
        menu.titles(),
        (Lines{"Window pictures unavailable, previews show icons", "Bar settings could not be read",
               "It is not a configuration. The bar started from a retained version.",
               "Keep the renamed file to look at it later.", "Show the renamed file in Files\u2026",
               "Your configuration was recovered.", "Undoing it left one item out.", "-",
               "Check for Updates\u2026", "Settings\u2026", "-", "Quit Vorlane"}));
    EXPECT_FALSE(menu.isEnabled(*menu.item("Your configuration was recovered.")));
    // The presenter chooses rows by title in place of a user, so this goes through the menu row's
    // own action and not through a direct call to the delegate.
    platform::ScriptedMenuPresenter presenter;
    presenter.chooseNext({"Show the renamed file in Files\u2026"});
    EXPECT_TRUE(presenter.popUp(menu, {}));
    EXPECT_EQ(revealed, std::vector<std::filesystem::path>{damage.fileURL});

    // Without a bar only the shell's own notices show.
    ShellHarness bare(executor);
    bare.withController = false;
    // The function holds its damage by value, so it can be shared with a second harness and still
    // returns the same record.
    bare.deps.storeDamages = harness.deps.storeDamages;
    bare.make()->startUp();
    const auto bareMenu = bare.statusItem->open();
    // This harness has all grants, so the damage rows start at index 0: heading, explanation and
    // remedy, then the reveal row at 3. The separator at 4 shows that no notice from a bar
    // follows.
    EXPECT_EQ(bareMenu.titles().at(0), "Bar settings could not be read");
    EXPECT_EQ(bareMenu.titles().at(3), "Show the renamed file in Files\u2026");
    EXPECT_EQ(bareMenu.titles().at(4), "-");
}

TEST_F(AppDelegateTest, TheQuitRowEndsTheProgramWithStatusZero) {
    // Without a bar the quit does not wait for a save, so the program has already been told to end
    // when popUp() returns.
    shell.withController = false;
    startUp();
    platform::ScriptedMenuPresenter presenter;
    presenter.chooseNext({"Quit Vorlane"});
    EXPECT_TRUE(presenter.popUp(shell.statusItem->open(), {}));
    EXPECT_EQ(since().back(), "app.terminate 0");
    EXPECT_FALSE(shell.statusItem->installed);
}

TEST_F(AppDelegateTest, AGrantChangeRepaintsAndRetitlesTheItem) {
    startUp();
    // Start-up has to have registered this handler. Calling an empty std::function would throw, so
    // the test stops here if it is missing.
    ASSERT_TRUE(shell.grants->onChange);
    shell.grants->onChange(GrantState{false, true});
    EXPECT_EQ(shell.statusItem->toolTip, "Accessibility bus unavailable, windows hidden");
    EXPECT_EQ(since(), (Lines{"controller.refreshFromSpaceChange"}));
    // During a drag the tool tip still follows the grants, because it does not touch the bar, but
    // the repaint is left out.
    shell.controller->dragActive = true;
    shell.grants->onChange(GrantState{true, true});
    EXPECT_EQ(shell.statusItem->toolTip, "Vorlane");
    EXPECT_EQ(since(), Lines{});
}

// ---- Workspace events and refresh tiers ----

TEST_F(AppDelegateTest, AnActivationPaintsBeforeAndAfterTheWalk) {
    startUp();
    // Adding an application to the fake desktop reports it as launched. Those lines are taken off
    // first, so the activation below is compared on its own.
    shell.desktop->addApplication(41, std::string("org.example.Editor"));
    executor.runUntilIdle();
    EXPECT_EQ(since(), (Lines{"controller.justLaunchedPID 41",
                              "controller.noteLaunchEnded org.example.Editor",
                              "controller.refreshAndFlush"}));
    shell.desktop->activateApplication(41);
    // The reserve and the grant recheck happen within the event itself. Everything that concerns
    // the bar or the world waits for the executor and is checked after it has run.
    EXPECT_EQ(since(), (Lines{"reserve.subscribe", "reserve.reserveFrontmost", "grants.recheck"}));
    executor.runUntilIdle();
    // The bar is painted once from what is already known, then world.noteEdge takes the fresh
    // walk, and a second paint shows its result. The user sees the new active application without
    // waiting for the walk.
    EXPECT_EQ(since(),
              (Lines{"controller.focusApplicationActivated 41", "controller.refreshAndFlush",
                     "world.noteEdge", "controller.refreshAndFlush"}));
}

TEST_F(AppDelegateTest, NoEntryPointPaintsDuringADrag) {
    startUp();
    // The flag is set before any event arrives. The events and callbacks are then called directly,
    // one after another, so each way into the delegate is tried under the same drag.
    shell.controller->dragActive = true;
    shell.delegate->handleWorkspaceEvent({platform::WorkspaceEventKind::activeSpaceChanged, {}});
    shell.delegate->handleWorkspaceEvent(
        {platform::WorkspaceEventKind::activated, platform::RunningApplication{7, "a.b"}});
    shell.delegate->handleWorkspaceEvent(
        {platform::WorkspaceEventKind::terminated, platform::RunningApplication{7, "a.b"}});
    shell.world->onRoster();
    shell.world->onCapture();
    shell.ledger->onChange();
    executor.runUntilIdle();
    // The prefix covers every refresh line, including refreshUnlessDragging. Only refreshOpenTower
    // may appear during a drag; other controller lines, such as notes about launches, are not
    // restricted here.
    for (const auto& line : since()) {
        EXPECT_FALSE(line.starts_with("controller.refresh") &&
                     line != "controller.refreshOpenTower")
            << line;
    }
}

TEST_F(AppDelegateTest, ASpaceChangePaintsWalksAndPaintsAgain) {
    startUp();
    shell.delegate->handleWorkspaceEvent({platform::WorkspaceEventKind::activeSpaceChanged, {}});
    executor.runUntilIdle();
    // The pattern is the same as for an activation, paint, walk and paint, but both paints go
    // through refreshFromSpaceChange instead of refreshAndFlush, and no application is named.
    EXPECT_EQ(since(), (Lines{"reserve.subscribe", "reserve.reserveFrontmost",
                              "controller.refreshFromSpaceChange", "world.noteEdge",
                              "controller.refreshFromSpaceChange"}));
}

TEST_F(AppDelegateTest, WithoutABarEventsStillWalkButPaintNothing) {
    shell.withController = false;
    startUp();
    shell.delegate->handleWorkspaceEvent(
        {platform::WorkspaceEventKind::activated, platform::RunningApplication{7, "a.b"}});
    shell.delegate->handleWorkspaceEvent({platform::WorkspaceEventKind::activeSpaceChanged, {}});
    for (const auto kind :
         {platform::WorkspaceEventKind::willLaunch, platform::WorkspaceEventKind::launched,
          platform::WorkspaceEventKind::terminated}) {
        shell.delegate->handleWorkspaceEvent({kind, platform::RunningApplication{7, "a.b"}});
    }
    executor.runUntilIdle();
    const auto lines = since();
    // The activation and the space change walk once each, which makes two. The launch and
    // termination events cause no walk, so a third line here would mean that one of them had
    // started to.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "world.noteEdge"), 2);
    for (const auto& line : lines) {
        EXPECT_FALSE(line.starts_with("controller.")) << line;
    }
}

TEST_F(AppDelegateTest, WorldAndLedgerCallbacksRefreshTheBar) {
    startUp();
    shell.world->onRoster();
    shell.world->onActive();
    executor.runUntilIdle();
    // The active item is marked ahead of the refresh although the roster callback was called
    // first, so a roster change does not refresh the bar within its own callback.
    EXPECT_EQ(since(), (Lines{"controller.markActiveItem", "controller.refreshUnlessDragging",
                              "controller.refreshOpenTower"}));
    shell.ledger->onChange();
    executor.runUntilIdle();
    EXPECT_EQ(since(), (Lines{"controller.refreshUnlessDragging", "controller.refreshOpenTower"}));
}

// Two hundred applications ending at once (a session closing its windows) reach the bar in one
// turn: each end is noted, in order, and the bar is refreshed once for all of them, so it stays
// free for input instead of running a refresh per application.
TEST_F(AppDelegateTest, ManyApplicationsEndingInOneTurnRefreshTheBarOnce) {
    startUp();
    constexpr int ending = 200;
    // All events are delivered before the executor runs, so they belong to the same turn.
    for (int pid = 1; pid <= ending; ++pid) {
        shell.delegate->handleWorkspaceEvent(
            {platform::WorkspaceEventKind::terminated,
             platform::RunningApplication{pid, "org.example.App" + std::to_string(pid)}});
    }
    // A launch announced in the same turn must keep its place behind the 200 ends and share their
    // refresh.
    shell.delegate->handleWorkspaceEvent(
        {platform::WorkspaceEventKind::willLaunch, platform::RunningApplication{900, "a.b"}});
    executor.runUntilIdle();
    // The list has 202 lines: 200 ends in the order of their process numbers, the announced
    // launch, and one refresh after all of them. Comparing it whole also rules out a walk of the
    // world for these events.
    Lines expected;
    for (int pid = 1; pid <= ending; ++pid) {
        expected.push_back("controller.noteLaunchEnded org.example.App" + std::to_string(pid));
    }
    expected.emplace_back("controller.noteWillLaunch a.b");
    expected.emplace_back("controller.refreshAndFlush");
    EXPECT_EQ(since(), expected);
    // An end in a later turn is refreshed for again.
    shell.delegate->handleWorkspaceEvent(
        {platform::WorkspaceEventKind::launched, platform::RunningApplication{900, "a.b"}});
    executor.runUntilIdle();
    EXPECT_EQ(since(), (Lines{"controller.justLaunchedPID 900", "controller.noteLaunchEnded a.b",
                              "controller.refreshAndFlush"}));
}

TEST_F(AppDelegateTest, ALaunchWithoutAnIdentifierOnlyRecordsTheProcess) {
    startUp();
    // The process number is enough for justLaunchedPID, but the launch notes are keyed by the
    // identifier. Without one, neither noteLaunchEnded nor noteWillLaunch is called, and there is
    // no refresh.
    shell.delegate->handleWorkspaceEvent(
        {platform::WorkspaceEventKind::launched, platform::RunningApplication{9, std::nullopt}});
    shell.delegate->handleWorkspaceEvent(
        {platform::WorkspaceEventKind::willLaunch, platform::RunningApplication{9, std::nullopt}});
    executor.runUntilIdle();
    EXPECT_EQ(since(), (Lines{"controller.justLaunchedPID 9"}));
}

TEST_F(AppDelegateTest, AScreenChangeHandsTheNewMetricsToTheBar) {
    startUp();
    // The new metrics reach the bar within the change itself, as the executor is not run before
    // the trace is read. The recorded 1920 is the width of the new frame.
    shell.screens->setScreens({{platform::Rect{{0, 0}, {1920, 1080}},
                                platform::Rect{{0, 0}, {1920, 1050}}, 1.0, "wide"}});
    EXPECT_EQ(since(), (Lines{"controller.updateScreen 1920"}));
}

// ---- Screen-space reserve ----

TEST_F(AppDelegateTest, TheReserveFollowsSettingsAndPresence) {
    struct Case {
        bool reserveSpace;
        BarPresenceMode presence;
        bool enabled;
    };
    // Space is reserved when the setting is on and the bar does not hide itself. A bar that is
    // never shown still reserves: only autoHide, or the setting being off, turns the reserve off.
    for (const auto& c : {Case{false, BarPresenceMode::alwaysShown, false},
                          Case{true, BarPresenceMode::autoHide, false},
                          Case{true, BarPresenceMode::neverShown, true},
                          Case{true, BarPresenceMode::alwaysShown, true}}) {
        ShellHarness harness(executor);
        harness.make()->startUp();
        harness.controller->settings["reserve-space"] = c.reserveSpace;
        harness.controller->settings["respect-deliberate-drag"] = false;
        harness.controller->presence = c.presence;
        harness.controller->zone = platform::Rect{{0, 0}, {10, 10}};
        // Leftover retry state is planted to show what each outcome does with it: switching on
        // keeps the count of 3, while switching off clears both the process and the count, so a
        // later start does not inherit old failures.
        harness.reserve->subscribeRetryPID = 5;
        harness.reserve->subscribeFailureCount = 3;
        harness.trace->clear();
        harness.delegate->applySpaceReserve();
        EXPECT_EQ(harness.reserve->enabled, c.enabled);
        EXPECT_FALSE(harness.reserve->respectsDeliberateDrag);
        // The zone and the drag setting are handed over in every case, also when the reserve ends
        // up disabled.
        EXPECT_EQ(harness.reserve->currentZone, (platform::Rect{{0, 0}, {10, 10}}));
        if (c.enabled) {
            EXPECT_EQ(*harness.trace, (Lines{"reserve.subscribe", "reserve.reserveFrontmost"}));
            EXPECT_EQ(harness.reserve->subscribeFailureCount, 3);
        } else {
            EXPECT_EQ(*harness.trace, (Lines{"reserve.unsubscribe"}));
            EXPECT_FALSE(harness.reserve->subscribeRetryPID);
            EXPECT_EQ(harness.reserve->subscribeFailureCount, 0);
        }
    }
}

TEST_F(AppDelegateTest, TheFrontmostWindowIsTrimmedOnceTheFirstPictureIsDrawn) {
    // Before the bar's first picture the trim's reads would wait on the window manager; it then
    // follows the reserve as it stands when the picture is drawn.
    struct Case {
        const char* name;
        bool reserveAtThePicture;
        Lines atThePicture;
    };
    for (const auto& c :
         {Case{"still reserving", true, {"reserve.subscribe", "reserve.reserveFrontmost"}},
          Case{"turned off meanwhile", false, {}}}) {
        SCOPED_TRACE(c.name);
        ShellHarness harness(executor);
        harness.make()->startUp();
        harness.controller->settings["reserve-space"] = true;
        // The hold begins after start-up, so the trim done there is not affected. It is set
        // through a free function and not on the harness, so it has to be released at the end of
        // each case or it would reach into the next.
        platform::holdUntilFirstPicture(executor, std::chrono::seconds(3));
        harness.trace->clear();
        harness.delegate->applySpaceReserve();
        // Running the executor shows that the trim waits for the picture and not merely for a
        // later turn.
        executor.runUntilIdle();
        EXPECT_EQ(*harness.trace, Lines{});
        if (!c.reserveAtThePicture) {
            harness.controller->settings["reserve-space"] = false;
            // Turning the reserve off is not held back: the unsubscribe happens at once, even
            // before the first picture.
            harness.delegate->applySpaceReserve();
            EXPECT_EQ(*harness.trace, (Lines{"reserve.unsubscribe"}));
        }
        harness.trace->clear();
        // The held work runs now and looks at the setting again. In the second case it finds the
        // reserve off and does nothing, so a request made earlier cannot switch it back on.
        platform::firstPictureDrawn();
        executor.runUntilIdle();
        EXPECT_EQ(*harness.trace, c.atThePicture);
        platform::releaseFirstPictureHold();
    }
}

TEST_F(AppDelegateTest, BeforeTheBarExistsTheReserveHoldsADefaultBarAtTheBottom) {
    shell.withController = false;
    startUp();
    // These are the metrics of the harness's own screen, written out again so that the expected
    // zone can be computed from them.
    const ScreenMetrics screen{platform::Rect{{0, 0}, {1280, 800}},
                               platform::Rect{{0, 0}, {1280, 770}}};
    EXPECT_TRUE(shell.reserve->enabled);
    EXPECT_TRUE(shell.reserve->respectsDeliberateDrag);
    EXPECT_EQ(shell.reserve->currentEdge, (DockEdge{Orientation::horizontal, CrossSide::end}));
    // The expected zone comes from the same geometry functions, so the test fixes the inputs, a
    // default edge and a thickness of 64.0, and not the resulting coordinates.
    EXPECT_EQ(
        shell.reserve->currentZone,
        BarGeometry::reservedZone(BarGeometry::barFrame(DockEdge{}, screen, 64.0), 0.0, screen));
}

// ---- Launch at login and the update channel ----

TEST_F(AppDelegateTest, ARefusedLaunchAtLoginChangeWarnsOnceAndKeepsTheStoredState) {
    // The delegate is made but never started; reading and writing the login setting must not
    // depend on start-up.
    auto delegate = shell.make();
    shell.launchAtLogin->refuse = true;
    EXPECT_FALSE(writeLaunchAtLogin(delegate, true));
    ASSERT_EQ(shell.alerts->shown().size(), 1u);
    EXPECT_EQ(shell.alerts->shown()[0].messageText, "Could not change launch at login");
    EXPECT_EQ(shell.alerts->shown()[0].informativeText,
              "The system did not apply the change. You can set Vorlane to open at login in your "
              "desktop's startup applications.");
    EXPECT_EQ(shell.alerts->shown()[0].style, platform::AlertStyle::warning);
    EXPECT_FALSE(readLaunchAtLogin(delegate));
    shell.launchAtLogin->refuse = false;
    EXPECT_TRUE(writeLaunchAtLogin(delegate, true));
    EXPECT_TRUE(readLaunchAtLogin(delegate));
    // The count is still one, so the successful change showed no alert of its own.
    EXPECT_EQ(shell.alerts->shown().size(), 1u);
}

TEST_F(AppDelegateTest, CheckingForUpdatesAsksTheUpdaterAndSaysWhatItFound) {
    startUp();
    ASSERT_NE(shell.updater, nullptr);
    // Start-up makes the updater but asks for no check by itself; the first call comes from
    // checkForUpdates().
    EXPECT_EQ(shell.updater->calls, Lines{});
    shell.delegate->checkForUpdates();
    EXPECT_EQ(shell.updater->calls, Lines{"check"});
    EXPECT_TRUE(shell.alerts->shown().empty());
    // The result comes back through the updater's user interface. The alert is looked for only
    // after the cycle has finished and the executor has run, and until the result arrives nothing
    // is shown.
    shell.updater->ui.noUpdateFound(
        platform::update::UpdateError::make(platform::update::UpdateErrorCode::feedMalformed));
    shell.updater->finishCycle();
    executor.runUntilIdle();
    ASSERT_EQ(shell.alerts->shown().size(), 1u);
    EXPECT_EQ(shell.alerts->shown()[0].style, platform::AlertStyle::informational);
    EXPECT_EQ(shell.alerts->shown()[0].messageText, "You\u2019re up to date");
    EXPECT_EQ(shell.alerts->shown()[0].informativeText,
              "There is no newer version of Vorlane to install.");
}

TEST_F(AppDelegateTest, LaunchAtLoginWithTheDelegateGoneAppliesNothing) {
    std::weak_ptr<AppDelegate> gone;
    {
        auto delegate = shell.make();
        gone = delegate;
        // The harness keeps a reference as well. It is dropped here and the local one at the end
        // of the block, so the weak pointer has expired when the two functions try to use it.
        shell.delegate.reset();
    }
    EXPECT_FALSE(writeLaunchAtLogin(gone, true));
    EXPECT_FALSE(readLaunchAtLogin(gone));
    EXPECT_FALSE(shell.launchAtLogin->enabled);
}

// The settings window is made of widgets, which need the GUI application while it lives.
class AppDelegateSettingsTest : public AppDelegateTest {
protected:
    // Acquired once for the whole suite and released after its last test. Each test's fixture, and
    // with it the delegate and its window, is destroyed before that release.
    static void SetUpTestSuite() { test_support::GuiApplication::acquire(); }
    static void TearDownTestSuite() { test_support::GuiApplication::release(); }
};

TEST_F(AppDelegateSettingsTest, TheControllerIsHandedTheDestinationsTheWindowWouldRender) {
    const auto& bar = shell.controller->settingsBarPort;
    (void)bar->paneRegistry->declare(DeclaredSettingsPane{
        SettingsPage{"regions",
                     "Regions",
                     {SettingsSection{"Layout", {settings_test::toggle("Justify", "justify")}}},
                     {}},
        "com.example.regions"});
    startUp();
    // Start-up hands this callback to the controller, so the list can be read without opening the
    // settings window.
    ASSERT_TRUE(shell.controller->callbacks.settingsDestinations);
    std::vector<std::string> ids;
    for (const auto& destination : shell.controller->callbacks.settingsDestinations()) {
        ids.push_back(destination.id);
    }
    EXPECT_NE(std::find(ids.begin(), ids.end(), "host.general"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "com.example.regions"), ids.end())
        << "the bar's declared panes are read when asked";
}

TEST_F(AppDelegateSettingsTest, TheSettingsRowOpensOneWindowOverTheHostModel) {
    const auto& bar = shell.controller->settingsBarPort;
    (void)bar->paneRegistry->declare(DeclaredSettingsPane{
        SettingsPage{"regions",
                     "Regions",
                     {SettingsSection{"Layout", {settings_test::toggle("Justify", "justify")}}},
                     {}},
        "com.example.regions"});
    // Stored values are looked up by extension identifier and key with a space between them. This
    // one makes the toggle show as checked further down.
    bar->texts["com.example.regions justify"] = "true";
    startUp();

    platform::ScriptedMenuPresenter presenter;
    presenter.chooseNext({"Settings\u2026"});
    EXPECT_TRUE(presenter.popUp(shell.statusItem->open(), {}));
    const auto window = shell.delegate->settingsWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->window().windowTitle(), "Vorlane Settings");
    EXPECT_TRUE(window->window().isVisible());
    ASSERT_TRUE(window->actions());
    // The program's own General page comes first, with its controls writing through the bar.
    EXPECT_EQ(window->currentEntryID(), "host.general");
    EXPECT_EQ(window->detail().renderedTitle(), "General");
    const auto& general = window->detail().controlsByRowLabel();
    const auto mark = general.find({"app.vorlane.host", "showDropTargetMark"});
    ASSERT_NE(mark, general.end());
    // Discards what opening the window recorded, so that only the write caused by the click is
    // compared.
    since();
    // The controls are stored under their general widget type, so the cast relies on this row
    // being a toggle. It starts switched on, and one click therefore writes false.
    static_cast<QAbstractButton*>(mark->second)->click();
    EXPECT_EQ(since(), (Lines{"bar.write app.vorlane.host showDropTargetMark false"}));

    window->sidebar().selectEntry("com.example.regions");
    EXPECT_EQ(window->detail().renderedTitle(), "Regions");
    // The same window comes back, with the page as it was left.
    window->window().close();
    presenter.chooseNext({"Settings\u2026"});
    EXPECT_TRUE(presenter.popUp(shell.statusItem->open(), {}));
    // Closing only hides the window. The delegate keeps it, so the second choice returns the same
    // object, and the page selected before is still shown.
    EXPECT_EQ(shell.delegate->settingsWindow(), window);
    EXPECT_TRUE(window->window().isVisible());
    EXPECT_EQ(window->detail().renderedTitle(), "Regions");
    auto* justify = window->detail().controlsByRowLabel().at({"com.example.regions", "justify"});
    ASSERT_NE(justify, nullptr);
    EXPECT_TRUE(static_cast<QAbstractButton*>(justify)->isChecked());

    // The settings coordinator names its steps from the sections the window declares.
    ASSERT_TRUE(bar->declaredSectionsRead);
    // Asked through the bar's port, as the coordinator does it. The sections of the declared
    // extension must be among them, or its settings steps would have no names.
    const auto declared = bar->declaredSectionsRead();
    EXPECT_NE(std::ranges::find_if(declared,
                                   [](const OwnedSettingsSection& section) {
                                       return section.extensionID == "com.example.regions";
                                   }),
              declared.end());
}

TEST_F(AppDelegateSettingsTest, TheStepHeaderUndoesOnTheBarAndFollowsItsUndoHistory) {
    const auto& bar = shell.controller->settingsBarPort;
    startUp();
    shell.delegate->openSettings();
    const auto window = shell.delegate->settingsWindow();
    ASSERT_TRUE(window);
    auto& header = window->stepHeader();
    ASSERT_TRUE(header.applied());
    EXPECT_FALSE(header.applied()->canStepBack);

    // A write the bar recorded tells the window, whose header can now undo it.
    bar->presentation.canStepBack = true;
    bar->presentation.stepBackName = "Justify";
    // Changing the presentation alone tells nobody. The window registered this callback when it
    // was opened, and calling it makes the header read the presentation again.
    ASSERT_TRUE(bar->onUndoHistoryChange);
    bar->onUndoHistoryChange();
    ASSERT_TRUE(header.applied());
    EXPECT_TRUE(header.applied()->canStepBack);
    EXPECT_EQ(header.applied()->stepBackName, "Justify");
    // Clears the trace so that the step back is seen to reach the bar as a single undo.
    since();
    header.takeStepBack();
    EXPECT_EQ(since(), (Lines{"bar.undo"}));

    // The emptied presentation is announced through the other callback, which shows that a change
    // of the history preview refreshes the header as well.
    bar->presentation = {};
    ASSERT_TRUE(bar->onHistoryPreviewChange);
    bar->onHistoryPreviewChange();
    EXPECT_FALSE(header.applied()->canStepBack);
}

// A stored setting changed on the bar (an undo, a version applied) is noted by the window at
// once and followed on a later turn, once for a burst of changes.
TEST_F(AppDelegateSettingsTest, TheShownPageFollowsTheBarsSettingChangesOnALaterTurn) {
    const auto& bar = shell.controller->settingsBarPort;
    (void)bar->paneRegistry->declare(DeclaredSettingsPane{
        SettingsPage{"regions",
                     "Regions",
                     {SettingsSection{"Layout", {settings_test::toggle("Justify", "justify")}}},
                     {}},
        "com.example.regions"});
    bar->texts["com.example.regions justify"] = "true";
    startUp();
    shell.delegate->openSettings();
    const auto window = shell.delegate->settingsWindow();
    ASSERT_TRUE(window);
    window->sidebar().selectEntry("com.example.regions");
    const OwnedSettingsKey key{"com.example.regions", "justify"};
    // The control is looked up anew on each use, because rendering the page again may replace the
    // widget and leave a kept pointer dangling.
    const auto justify = [&] {
        return static_cast<QAbstractButton*>(window->detail().controlsByRowLabel().at(key));
    };
    ASSERT_TRUE(justify()->isChecked());
    // Finishes whatever opening the window queued, so that a later change of the toggle can only
    // come from the two notifications below.
    executor.runUntilIdle();

    ASSERT_TRUE(bar->onSettingsChange);
    bar->texts["com.example.regions justify"] = "false";
    // The two notifications stand for a burst: one names the changed key, the other gives only the
    // extension. The store already holds false at this point, yet the page may follow only on a
    // later turn.
    bar->onSettingsChange("com.example.regions", std::string("justify"));
    bar->onSettingsChange("com.example.regions", std::nullopt);
    EXPECT_TRUE(justify()->isChecked()) << "nothing is rendered inside the store's change";
    executor.runUntilIdle();
    EXPECT_FALSE(justify()->isChecked());
}

TEST_F(AppDelegateSettingsTest, KeysTheWindowLetGoReachTheBarsKeyCombinations) {
    startUp();
    shell.delegate->openSettings();
    const auto window = shell.delegate->settingsWindow();
    ASSERT_TRUE(window);
    since();
    // The event is sent to the header strip, which has no use for it, so it goes on to the window
    // and from there to the bar. Qt's key is translated to the platform's key code on the way.
    // sendEvent() delivers at once and takes no ownership, so the event can live on the stack.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::MetaModifier);
    QApplication::sendEvent(&window->headerStrip(), &down);
    EXPECT_EQ(since(), (Lines{"bar.key " + std::to_string(platform::keycode::downArrow)}));
    EXPECT_TRUE(down.isAccepted());

    // Once the bar is gone no key counts as taken.
    shell.controller->settingsBarPort.reset();
    // A new event is needed, because the first one is already marked as accepted and would hide
    // the difference.
    QKeyEvent later(QEvent::KeyPress, Qt::Key_Down, Qt::MetaModifier);
    QApplication::sendEvent(&window->headerStrip(), &later);
    EXPECT_EQ(since(), Lines{});
    EXPECT_FALSE(later.isAccepted());
}

TEST_F(AppDelegateSettingsTest, ExtensionRowsAskThroughTheProgramsAlertsAndRevealInItsFileManager) {
    InstalledExtension installed;
    installed.id = "x.one";
    installed.name = "One";
    installed.userMayDisable = true;
    installed.status = ActivationStatus::active();
    installed.imageURL = "/extensions/one.so";
    shell.controller->settingsBarPort->extensions = {installed};
    std::vector<std::string> revealed;
    // Replaced before start-up. The hook records paths instead of opening a file manager.
    shell.deps.revealFile = [&](const std::filesystem::path& file) {
        revealed.push_back(file.string());
    };
    startUp();
    shell.delegate->openSettings();
    const auto window = shell.delegate->settingsWindow();
    ASSERT_TRUE(window);
    window->showDestination(std::string("host.extensions"));
    const auto control =
        window->detail().controlsByRowLabel().find({"app.vorlane.host", "installedExtensionList"});
    ASSERT_NE(control, window->detail().controlsByRowLabel().end());
    auto* list = SettingsListView::of(control->second);
    ASSERT_NE(list, nullptr);
    // The menu is found by its object name within the view of the first row, which belongs to the
    // only extension installed here.
    auto* menu = list->cellView(0)->findChild<QMenu*>("settings.list.rowMenu");
    ASSERT_NE(menu, nullptr);
    // Finds an entry by its visible title and gives null if there is none, which is why both
    // titles are asserted before either is triggered.
    const auto entry = [&](const QString& title) -> QAction* {
        for (auto* action : menu->actions()) {
            if (action->text() == title) {
                return action;
            }
        }
        return nullptr;
    };
    ASSERT_NE(entry("Reveal in Directory"), nullptr);
    ASSERT_NE(entry(QStringLiteral("Remove\u2026")), nullptr);

    entry("Reveal in Directory")->trigger();
    EXPECT_EQ(revealed, std::vector<std::string>{"/extensions/one.so"});
    since();
    // The answer has to be queued before the entry is triggered. Answer 0 declines: the question
    // is shown, but nothing reaches the bar and the row stays in the list.
    shell.alerts->answerNext(0);
    entry(QStringLiteral("Remove\u2026"))->trigger();
    ASSERT_EQ(shell.alerts->shown().size(), 1u);
    EXPECT_EQ(shell.alerts->shown()[0].messageText, "Remove \u201cOne\u201d?");
    EXPECT_EQ(since(), Lines{});
    EXPECT_EQ(list->rows().size(), 1u);
}

TEST_F(AppDelegateSettingsTest, WithoutABarTheSettingsRowOpensNothing) {
    shell.withController = false;
    startUp();
    platform::ScriptedMenuPresenter presenter;
    presenter.chooseNext({"Settings\u2026"});
    // The row is still in the menu and can be chosen, so popUp() succeeds; opening the settings
    // then ends without a window, because they are built over the bar.
    EXPECT_TRUE(presenter.popUp(shell.statusItem->open(), {}));
    EXPECT_FALSE(shell.delegate->settingsWindow());
}

} // namespace
} // namespace vorlane::shell
