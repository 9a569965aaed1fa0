// The bar's shortcuts: the live keymap claimed desktop-wide combination by combination, presses
// matched exactly and dispatched through the command registry, the monitor replaced, left out
// and removed, the shortcuts feature turned off and on, and the steps through the windows of the
// frontmost window's user group.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Input/GlobalHotkeys.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Input/BarShortcuts.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace modifier = platform::modifier;
namespace keycode = platform::keycode;

constexpr std::uint64_t hyper = modifier::option | modifier::shift | modifier::command;
const std::string nextID = "app.vorlane.test.next";
const std::string previousID = "app.vorlane.test.previous";
const std::string undoID = "app.vorlane.test.undo";
const std::string redoID = "app.vorlane.test.redo";

// The id is taken by value because a coroutine keeps its own copy of such a parameter, so it lasts
// until the task runs. The list is a plain pointer and must outlive the task; the fixture owns it.
platform::Task<void> noteRun(std::vector<std::string>* ran, std::string id) {
    ran->push_back(std::move(id));
    co_return;
}

platform::Event keyDown(std::uint64_t flags, std::uint16_t key) {
    platform::Event event;
    event.type = platform::EventType::keyDown;
    event.modifierFlags = flags;
    event.keyCode = key;
    return event;
}

// A test edits the live keymap in the settings coordinator, starts the bar and presses
// combinations on the scripted claimer. Four commands are registered and bound, but two share a
// combination, so two claims are the normal count.
class KeymapShortcuts : public test_support::ControllerHarness {
protected:
    void SetUp() override {
        ControllerHarness::SetUp();
        // The claimer has to be in place before build, which wires it into the controller; another
        // choice of claimer needs another build.
        hotkeys = claims;
        build();
        for (const auto* id : {&nextID, &previousID, &undoID, &redoID}) {
            // The lambda copies the id string, so it does not depend on the loop variable.
            commandTokens.push_back(inputParts->commands->registerCommand(
                *id, [this, id = *id] { return noteRun(&ran, id); }));
        }
        // Undo and redo share a combination, so neither may fire.
        settingsCoordinator->keymap.bindings = {
            {nextID, KeyCombo(hyper, keycode::rightArrow)},
            {previousID, KeyCombo(hyper, keycode::leftArrow)},
            {undoID, KeyCombo(modifier::command, 40)},
            {redoID, KeyCombo(modifier::command, 40)},
        };
    }
    void TearDown() override {
        // What start installs goes with stop only.
        if (running) {
            controller->stop();
        }
        // The command registrations are dropped while the harness that holds their registry still
        // stands.
        commandTokens.clear();
        ControllerHarness::TearDown();
    }
    void startBar() {
        controller->start();
        running = true;
    }
    void stopBar() {
        controller->stop();
        running = false;
    }

    // What one desktop press ran.
    std::vector<std::string> press(std::uint64_t flags, std::uint16_t key) {
        // Clearing first makes the result this press's alone. The press merely schedules the
        // command, so the executor has to run before the list is read.
        ran.clear();
        (void)claims->press(flags, key);
        executor.runUntilIdle();
        return ran;
    }

    // Kept apart from the harness's own pointer, so a test can take the claimer away from the
    // controller and still hold this one.
    std::shared_ptr<platform::ScriptedGlobalHotkeys> claims =
        std::make_shared<platform::ScriptedGlobalHotkeys>();
    std::vector<std::shared_ptr<platform::Disposable>> commandTokens;
    std::vector<std::string> ran;
    // Tells TearDown whether a stop is still owed, so a test that ends early is stopped and one
    // that already stopped the bar is not stopped twice.
    bool running = false;
};

TEST_F(KeymapShortcuts, EachInstallableCombinationIsClaimedAndRunsItsCommandFromAnywhere) {
    startBar();
    EXPECT_EQ(claims->claimCount(), 2u) << "the shared combination is left out";
    EXPECT_EQ(press(hyper, keycode::rightArrow), std::vector<std::string>{nextID});
    EXPECT_EQ(press(hyper, keycode::leftArrow), std::vector<std::string>{previousID});
    EXPECT_EQ(press(modifier::command, 40), std::vector<std::string>{});
    // One modifier too many is a different combination, and nobody claimed it.
    EXPECT_EQ(press(hyper | modifier::control, keycode::rightArrow), std::vector<std::string>{});
    EXPECT_EQ(platform::EventMonitors::shared().globalMonitorCount(), 0u)
        << "the claims stand in for a global monitor";

    // Stopping must give the claims back, or the combinations would stay taken on the whole
    // desktop.
    stopBar();
    EXPECT_EQ(claims->claimCount(), 0u);
    EXPECT_EQ(press(hyper, keycode::rightArrow), std::vector<std::string>{});
}

// Feeds events straight to the key handler, past the claims. Option, shift, command and the right
// arrow match with caps lock on, but not with control added or with shift missing. The shared
// combination is not handled either, so its key is left to others.
TEST_F(KeymapShortcuts, AKeyDownMatchesOnlyItsExactModifiers) {
    startBar();
    const struct {
        std::uint64_t flags;
        std::uint16_t key;
        std::optional<std::string> command;
    } cases[] = {
        {hyper, keycode::rightArrow, nextID},
        // Caps lock and the function and numeric-pad flags play no part.
        {hyper | modifier::capsLock | modifier::function | modifier::numericPad,
         keycode::rightArrow, nextID},
        {hyper | modifier::control, keycode::rightArrow, std::nullopt},
        {modifier::option | modifier::command, keycode::rightArrow, std::nullopt},
        {hyper, keycode::downArrow, std::nullopt},
        {modifier::command, 40, std::nullopt},
    };
    for (const auto& c : cases) {
        ran.clear();
        EXPECT_EQ(controller->shortcuts()->handleKeyDown(keyDown(c.flags, c.key)),
                  c.command.has_value())
            << c.flags << " " << c.key;
        EXPECT_TRUE(ran.empty()) << "the command runs on a later turn";
        executor.runUntilIdle();
        EXPECT_EQ(ran,
                  c.command ? std::vector<std::string>{*c.command} : std::vector<std::string>{})
            << c.flags << " " << c.key;
    }
}

TEST_F(KeymapShortcuts, NoMonitorIsInstalledWhenNothingIsInstallable) {
    // Both bindings sit on one combination, so neither can be installed, yet the keymap itself
    // must still be remembered as it was given.
    settingsCoordinator->keymap.bindings = {{undoID, KeyCombo(modifier::command, 40)},
                                            {redoID, KeyCombo(modifier::command, 40)}};
    startBar();
    EXPECT_EQ(claims->claimCount(), 0u);
    EXPECT_EQ(controller->shortcuts()->keymap(), settingsCoordinator->keymap)
        << "kept without a monitor";
    stopBar();

    // Without a claimer a global monitor watches, and only while something is installable.
    hotkeys.reset();
    // Builds a second controller, this time without a claimer, which makes it fall back to a
    // global event monitor.
    build();
    settingsCoordinator->keymap.bindings.clear();
    // The monitors are shared by the whole process, so the test compares with the count from
    // before the start and not with zero.
    const auto before = platform::EventMonitors::shared().globalMonitorCount();
    startBar();
    EXPECT_EQ(platform::EventMonitors::shared().globalMonitorCount(), before);
    settingsCoordinator->keymap.bindings = {{nextID, KeyCombo(hyper, keycode::rightArrow)}};
    // Changing the bindings alone installs nothing here; this call reads the live keymap again and
    // puts up the monitor.
    settingsParts->bar.lock()->installKeymapMonitor();
    EXPECT_EQ(platform::EventMonitors::shared().globalMonitorCount(), before + 1);
    stopBar();
    EXPECT_EQ(platform::EventMonitors::shared().globalMonitorCount(), before);
}

TEST_F(KeymapShortcuts, ACombinationAnotherProgramHoldsIsLoggedAndLeftOut) {
    // Must exist before the bar starts, because the message is logged while the combinations are
    // being claimed.
    test_support::CapturedDebugLog log;
    claims->holdElsewhere(hyper, keycode::leftArrow);
    startBar();
    // One refused combination costs only itself: the right arrow is claimed and still works.
    EXPECT_EQ(claims->claimCount(), 1u);
    EXPECT_EQ(press(hyper, keycode::rightArrow), std::vector<std::string>{nextID});
    EXPECT_NE(std::ranges::find_if(log.lines,
                                   [](const std::string& line) {
                                       return line.find(previousID) != std::string::npos &&
                                              line.find("held by another program") !=
                                                  std::string::npos;
                                   }),
              log.lines.end());
}

TEST_F(KeymapShortcuts, AChangedCombinationReplacesTheMonitorAtOnce) {
    startBar();
    settingsCoordinator->keymap.bindings[nextID] = KeyCombo(hyper, keycode::upArrow);
    settingsParts->bar.lock()->installKeymapMonitor();
    // Two claims again and not three: the right arrow was given up when the up arrow was taken,
    // and the left arrow remains.
    EXPECT_EQ(claims->claimCount(), 2u);
    EXPECT_EQ(press(hyper, keycode::rightArrow), std::vector<std::string>{});
    EXPECT_EQ(press(hyper, keycode::upArrow), std::vector<std::string>{nextID});
}

TEST_F(KeymapShortcuts, TurningTheShortcutsOffAndOnBringsThemBack) {
    startBar();
    // `this->` is needed: the new local has the same name as the member and already hides it in
    // its own initialiser.
    auto& scanner = *this->scanner->inner();
    ASSERT_TRUE(scanner.disable(builtin::shortcuts));
    EXPECT_EQ(press(hyper, keycode::rightArrow), std::vector<std::string>{})
        << "off, the shortcuts rest";
    // Changed while the feature is off and without a reinstall, so the new combination can work
    // only if enabling reads the keymap again.
    settingsCoordinator->keymap.bindings[previousID] = KeyCombo(hyper, keycode::downArrow);
    scanner.enable(builtin::shortcuts);
    EXPECT_EQ(loader->statuses().at(builtin::shortcuts), ActivationStatus::active());
    EXPECT_EQ(press(hyper, keycode::rightArrow), std::vector<std::string>{nextID});
    EXPECT_EQ(press(hyper, keycode::downArrow), std::vector<std::string>{previousID})
        << "the keymap is taken afresh";
}

TEST_F(KeymapShortcuts, ReinstallingLoadsTheFeatureAfreshAndClaimsTheLiveKeymap) {
    startBar();
    // Counts the load entries in the trace. The start has already left some, so the test compares
    // with the count before the reinstall.
    const auto loads = [this] {
        return std::ranges::count(*trace, "load " + std::string(builtin::shortcuts));
    };
    const auto before = loads();
    settingsCoordinator->keymap.bindings[nextID] = KeyCombo(hyper, keycode::upArrow);
    controller->shortcuts()->reinstall();
    EXPECT_EQ(loads(), before + 1);
    EXPECT_EQ(loader->statuses().at(builtin::shortcuts), ActivationStatus::active());
    EXPECT_EQ(claims->claimCount(), 2u);
    EXPECT_EQ(press(hyper, keycode::rightArrow), std::vector<std::string>{});
    EXPECT_EQ(press(hyper, keycode::upArrow), std::vector<std::string>{nextID});
}

// The group names two applications by their bundle identities, and stepping works on those
// applications' open windows. The window fake supplies the open windows, the front order and a
// record of what was raised.
class GroupStepping : public test_support::ControllerHarness {
protected:
    void SetUp() override {
        ControllerHarness::SetUp();
        build();
        // The windows are listed out of text order and with Mail's two apart, so a result in text
        // order cannot come from the list's own order.
        windows->windows = {window("mail", 9), window("notes", 2), window("mail", 10),
                            window("web", 1)};
        userGroups->save(
            UserGroupRecord{"group:usergroup:5E1F",
                            "Desk",
                            {ItemIdentity{"bundle:mail"}, ItemIdentity{"bundle:notes"}},
                            GroupFlavour::memberStrip,
                            SettingsBag::empty()});
    }
    static WindowInfo window(const std::string& app, int number) {
        return WindowInfo{ItemIdentity{"window:" + app + ":" + std::to_string(number)}, app, "",
                          false, false};
    }
    // The window one step activates from the frontmost one; empty for none.
    std::string step(const std::string& front, bool forward) {
        // Just the front window is listed, since that is what a step starts from. The record is
        // cleared so that an earlier step's window is not taken for this one's.
        windows->order = {ItemIdentity{front}};
        windows->raised.clear();
        auto handle = platform::spawn(executor, [this, forward] {
            return controller->shortcuts()->stepGroupWindow(forward);
        });
        executor.runUntilIdle();
        return windows->raised.empty() ? std::string() : windows->raised.back();
    }
};

TEST_F(GroupStepping, StepsWrapThroughTheGroupsWindowsInTheirTextOrder) {
    // Mail's window 10 sorts before its window 9; the group mixes both applications' windows.
    EXPECT_EQ(
        controller->shortcuts()->userGroupWindows(ItemIdentity{"window:notes:2"}),
        (std::vector<ItemIdentity>{ItemIdentity{"window:mail:10"}, ItemIdentity{"window:mail:9"},
                                   ItemIdentity{"window:notes:2"}}));
    // The order is Mail 10, Mail 9, Notes 2. The three forward steps go once round that circle,
    // and a step back from Mail 10 wraps to Notes 2. The web window steps nowhere because its
    // application has no second window; an ungrouped application with more does step, as the next
    // test shows.
    const struct {
        std::string front;
        bool forward;
        std::string activated;
    } cases[] = {
        {"window:mail:10", true, "window:mail:9"},
        {"window:mail:9", true, "window:notes:2"},
        {"window:notes:2", true, "window:mail:10"},
        {"window:mail:10", false, "window:notes:2"},
        {"window:notes:2", false, "window:mail:9"},
        // Outside every group: nothing.
        {"window:web:1", true, ""},
        {"bundle:none", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(step(c.front, c.forward), c.activated) << c.front << (c.forward ? " +" : " -");
    }
}

TEST_F(GroupStepping, OutsideEveryUserGroupStepsGoThroughTheActiveApplicationsOwnWindows) {
    // Without the group, Mail's windows belong to none, so a step keeps to the front window's
    // application and passes over Notes. The list order 9, 10, 11 and the text order 10, 11, 9
    // form the same circle, so the expected steps hold for both.
    userGroups->remove("group:usergroup:5E1F");
    windows->windows = {window("mail", 9), window("notes", 2), window("mail", 10),
                        window("mail", 11), window("web", 1)};
    const struct {
        std::string front;
        bool forward;
        std::string activated;
    } cases[] = {
        {"window:mail:10", true, "window:mail:11"},
        {"window:mail:11", true, "window:mail:9"},
        {"window:mail:9", true, "window:mail:10"},
        {"window:mail:10", false, "window:mail:9"},
        {"window:mail:11", false, "window:mail:10"},
        // An application with one window has no other to step to.
        {"window:notes:2", true, ""},
        {"window:web:1", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(step(c.front, c.forward), c.activated) << c.front << (c.forward ? " +" : " -");
    }
}

TEST_F(GroupStepping, AGroupWithOneOpenWindowOrNoFrontWindowStepsNowhere) {
    // The web window is open but outside the group, which leaves Mail 9 alone in it. A step would
    // wrap back to the window already in front, so nothing is raised.
    windows->windows = {window("mail", 9), window("web", 1)};
    EXPECT_EQ(step("window:mail:9", true), "");
    EXPECT_EQ(step("window:mail:9", false), "");
    windows->windows = {window("mail", 9), window("notes", 2)};
    // Two group windows are open now, so the empty front order is the sole reason for nothing to
    // happen. The step helper always sets a front window, which is why the task is spawned here
    // directly.
    windows->order.clear();
    windows->raised.clear();
    auto handle = platform::spawn(
        executor, [this] { return controller->shortcuts()->stepGroupWindow(true); });
    executor.runUntilIdle();
    EXPECT_TRUE(windows->raised.empty());
}

} // namespace
} // namespace vorlane
