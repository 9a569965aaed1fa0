// Focus mode as the bar drives it, on a simulated desktop: activations and the launch rule, keep
// sets with the never-hide list and the visible set (with and without a frontmost application),
// the concealed applications, the never-hide list's rows and writes, the order of divided
// windows, the peeks through the event monitors, and showing everything again at quit.
#include "Vorlane/Controller/FocusModeController.h"

#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/UI/Events.h"

#include "tests/Hosting/Focus/ScriptedWindows.h"
#include "tests/Support/RecordingPause.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using PIDs = std::set<std::int32_t>;
using Names = std::set<std::string>;
using platform::Rect;

// Process id of the bar's own application. It is handed to FocusBehavior as the process doing the
// hiding, and it appears in each expected set of shown applications below, because Focus mode
// leaves its own process on screen whichever application is focused.
constexpr std::int32_t selfPID = 10;

// Runs a real FocusModeController and FocusBehavior against a simulated desktop and a scripted
// window list. Processes 20 to 50 are regular applications with one window each, and 60 is an
// accessory. A test sets options by assigning into `stored`, which the controller reads back
// through the host callbacks, then drives activations, peeks or reapplies and compares `shown()`
// and the behavior's own record of what it hid.
class FocusModeTest : public ::testing::Test {
protected:
    FocusModeTest() {
        desktop->addApplication(selfPID, std::string("app.vorlane.app"));
        // The process id doubles as the window id and as the suffix of the bundle identifier and
        // the name: 20 has window 20, "com.example.app20" and "App 20". Expectations can therefore
        // move between the three without a lookup table.
        for (const std::int32_t pid : {20, 30, 40, 50}) {
            desktop->addApplication(pid, "com.example.app" + std::to_string(pid));
            desktop->setLocalizedName(pid, "App " + std::to_string(pid));
            windows->addWindow(pid, std::uint64_t(pid));
        }
        desktop->addApplication(60, std::string("com.example.helper"));
        // Focus mode hides regular applications only, so 60 stays in the shown sets throughout and
        // would be the first to drop out if the policy were no longer looked at.
        desktop->setActivationPolicy(60, platform::ActivationPolicy::accessory);
        stored["enabled"] = "true";
        FocusModeHost host;
        // A key that was never stored answers nullopt rather than an empty string, so tests that
        // leave a key out run the controller on its own handling of a missing setting.
        host.setting = [this](const std::string& key) -> std::optional<std::string> {
            const auto found = stored.find(key);
            return found == stored.end() ? std::nullopt : std::optional(found->second);
        };
        // Like the settings coordinator, the write reaches the store on a later turn.
        host.writeSetting = [this](const std::string& key, const std::string& value) {
            // `writes` keeps each write in order, while `pendingWrites` keeps only the latest
            // value per key. Nothing reaches `stored` here, so a read straight after a write still
            // finds the old value.
            writes.push_back(key + "=" + value);
            pendingWrites[key] = value;
        };
        host.groupMembers = [this] { return groups; };
        host.requestRedraw = [this] { ++redraws; };
        // The area has its origin at zero and measures 1000 by 600. The frames expected in the
        // divide and maximize tests are worked out from these numbers.
        host.availableArea = [] { return Rect{{0, 0}, {1000, 600}}; };
        host.splitAxis = [] { return MaximizeFrame::SplitAxis::horizontal; };
        // Only the x coordinate counts, cut to a whole number: a point at {100, 5} finds the item
        // under key 100, and {0, 0} finds none unless a test puts one there.
        host.itemAt = [this](platform::Point point) -> std::optional<ItemIdentity> {
            const auto found = itemsAtX.find(static_cast<int>(point.x));
            return found == itemsAtX.end() ? std::nullopt : std::optional(found->second);
        };
        host.pointerLocation = [this] { return pointer; };
        // The host's callbacks capture the fixture, so they must not outlive it. `focus` is
        // declared last and is therefore released before the maps and vectors those callbacks
        // read.
        focus = FocusModeController::create(desktop, behavior, std::move(host));
    }

    // Plays the later turn on which the settings store takes the writes. Until a test calls it,
    // the controller has to answer from what it wrote itself.
    void landWrites() {
        for (const auto& [key, value] : pendingWrites) {
            stored[key] = value;
        }
        pendingWrites.clear();
    }

    // Collects the running applications that are not hidden, whatever their policy. The bar's own
    // process and the accessory are included, so an expected set has to name them too.
    PIDs shown() const {
        PIDs result;
        for (const auto& application : desktop->runningApplications()) {
            if (!desktop->isHidden(application.pid)) {
                result.insert(application.pid);
            }
        }
        return result;
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<test_support::ScriptedWindows> windows =
        std::make_shared<test_support::ScriptedWindows>();
    platform::ManualExecutor clock;
    // Members are initialised in declaration order, and this initialiser uses `desktop`, `windows`
    // and `clock`. Moving any of them below this line would hand over an object that does not
    // exist yet.
    std::shared_ptr<FocusBehavior> behavior = std::make_shared<FocusBehavior>(
        desktop, windows, selfPID, clock, std::make_shared<test_support::RecordingPause>());
    std::map<std::string, std::string> stored;
    std::map<std::string, std::string> pendingWrites;
    std::vector<std::string> writes;
    std::vector<std::vector<ItemIdentity>> groups;
    std::map<int, ItemIdentity> itemsAtX;
    platform::Point pointer;
    int redraws = 0;
    std::shared_ptr<FocusModeController> focus;
};

TEST_F(FocusModeTest, AnActivationKeepsTheFocusedAppAndHidesTheOtherRegularOnes) {
    // Hidden outside Focus mode, so 50 must stay out of the session's record. If it were recorded,
    // `disable()` at the end would bring it back.
    desktop->hide(50);
    focus->focusApplicationActivated(20);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 60}));
    // What the user hid before is not Focus mode's to show again.
    EXPECT_EQ(behavior->hiddenThisSession(), (PIDs{30, 40}));
    EXPECT_EQ(focus->concealedBundleIDs(), (Names{"com.example.app30", "com.example.app40"}));
    EXPECT_EQ(redraws, 1);
    // Moving the focus from 20 to 30 shows 30 again and hides 20. The applications hidden by Focus
    // mode are then 20 and 40, and together with 30 they are what is on screen after `disable()`.
    focus->focusApplicationActivated(30);
    EXPECT_EQ(shown(), (PIDs{selfPID, 30, 60}));
    focus->disable();
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 40, 60}));
    EXPECT_TRUE(desktop->isHidden(50));
}

TEST_F(FocusModeTest, WithFocusModeOffActivationsChangeNothingAndForgetTheLaunch) {
    // Only the exact text "true" turns Focus mode on, so "yes" counts as off.
    stored["enabled"] = "yes";
    stored["launchRule"] = "leave";
    focus->setJustLaunchedPID(20);
    // This activation changes nothing on screen but still uses up the launch mark. If the mark
    // survived, the second activation of 20 would fall under the "leave" rule and hide nothing.
    focus->focusApplicationActivated(20);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 40, 50, 60}));
    stored["enabled"] = "true";
    focus->focusApplicationActivated(20);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 60}));
}

TEST_F(FocusModeTest, LaunchRulesDecideOnlyTheJustLaunchedActivation) {
    stored["launchRule"] = "leave";
    // The mark covers one activation. With "leave", the first activation of 30 hides nothing and
    // clears the mark; the second is an ordinary one and hides 20, 40 and 50.
    focus->setJustLaunchedPID(30);
    focus->focusApplicationActivated(30);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 40, 50, 60}));
    focus->focusApplicationActivated(30);
    EXPECT_EQ(shown(), (PIDs{selfPID, 30, 60}));

    stored["launchRule"] = "hide";
    focus->setJustLaunchedPID(40);
    // The activation of 30 above hid 40. It is shown again here so that the rule has a visible
    // newcomer to hide; otherwise the expected set would hold even if the rule did nothing.
    desktop->unhide(40);
    focus->focusApplicationActivated(40);
    EXPECT_EQ(shown(), (PIDs{selfPID, 30, 60}));
    // The newcomer never became the focused application, so the focus stays with 30.
    EXPECT_EQ(focus->lastFocusedPID(), 30);
}

// The "hide" rule sends a newcomer away in favour of the application focused before it. With no
// earlier focus there is nothing to fall back on, so 40 is treated as an ordinary activation and
// the others are hidden.
TEST_F(FocusModeTest, HideRuleWithoutAPreviousFocusFocusesTheNewcomer) {
    stored["launchRule"] = "hide";
    focus->setJustLaunchedPID(40);
    focus->focusApplicationActivated(40);
    EXPECT_EQ(shown(), (PIDs{selfPID, 40, 60}));
    EXPECT_EQ(focus->lastFocusedPID(), 40);
}

TEST_F(FocusModeTest, KeepSetsAddTheNeverHideListTheVisibleSetAndTheGroup) {
    // The never-hide list is stored as one string holding a JSON array of bundle identifiers.
    stored["exclusions"] = "[\"com.example.app50\"]";
    // The keep set names the focused process and the listed ones only. The bar's own process and
    // the accessory are missing from it although they stay on screen, so the keep set is not the
    // same as the set of shown applications.
    EXPECT_EQ(focus->keepPIDs(20), (PIDs{20, 50}));
    // Without a frontmost application the never-hide list still holds.
    EXPECT_EQ(focus->keepPIDs(std::nullopt), PIDs{50});
    focus->applyFocus(std::nullopt);
    EXPECT_EQ(shown(), (PIDs{selfPID, 50, 60}));

    stored["unit"] = "group";
    // Group members can be window or bundle identities, and both are matched by the application
    // they belong to. Focusing 30 therefore keeps 20 through its window item, while 50 comes from
    // the never-hide list.
    groups = {
        {ItemIdentity{"window:com.example.app20:1"}, ItemIdentity{"bundle:com.example.app30"}}};
    EXPECT_EQ(focus->keepPIDs(30), (PIDs{20, 30, 50}));
    // A process without an identifier keeps only itself and the list.
    desktop->addApplication(70, std::nullopt);
    EXPECT_EQ(focus->keepPIDs(70), (PIDs{50, 70}));
}

TEST_F(FocusModeTest, TheAddToSetVerbKeepsASecondAppUntilTheNextPlainActivation) {
    // Makes 20 the frontmost application on the desktop itself, since `addToVisibleSet` is given
    // only the item to add and not the application it should stay beside.
    desktop->activateApplication(20);
    focus->focusApplicationActivated(20);
    // A window identity brings in its whole application: 40 is shown next to 20 and leaves the
    // hidden record, which then holds 30 and 50.
    focus->addToVisibleSet(ItemIdentity{"window:com.example.app40:3"});
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 40, 60}));
    EXPECT_EQ(behavior->hiddenThisSession(), (PIDs{30, 50}));
    // Activating the same application again is enough to drop the addition, so 40 is hidden even
    // though the focus did not move.
    focus->focusApplicationActivated(20);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 60}));

    stored["enabled"] = "false";
    // While Focus mode is off the verb adds nothing, so 30 is missing from the keep set computed
    // afterwards.
    focus->addToVisibleSet(ItemIdentity{"bundle:com.example.app30"});
    EXPECT_FALSE(focus->keepPIDs(20).count(30));
}

TEST_F(FocusModeTest, ConcealedAppsAreEmptyWhileOffAndNeverAReusedProcess) {
    focus->focusApplicationActivated(20);
    desktop->terminateApplication(30);
    // Process id 30 now belongs to a different application. Reporting names by process id alone
    // would list "org.unrelated" as concealed, so neither the old nor the new identifier may
    // appear.
    desktop->addApplication(30, std::string("org.unrelated"));
    EXPECT_EQ(focus->concealedBundleIDs(), (Names{"com.example.app40", "com.example.app50"}));
    stored["enabled"] = "false";
    EXPECT_TRUE(focus->concealedBundleIDs().empty());
    // Changing the setting does not show anything by itself. The record of hidden processes
    // survives, which is what a later `reapply()` or `disable()` needs to bring them back.
    EXPECT_FALSE(behavior->hiddenThisSession().empty());
}

TEST_F(FocusModeTest, TheNeverHideListOffersRegularNamedAppsAndShowsAToggleAtOnce) {
    // Without a localized name the row is titled with the bundle identifier, so 40 sorts by
    // "com.example.app40" behind the rows named "App". The accessory gets no row, while "org.gone"
    // has one although it is not running, because it is on the list.
    desktop->setLocalizedName(40, std::nullopt);
    stored["exclusions"] = "[\"org.gone\"]";
    auto rows = focus->exclusionRows();
    std::vector<std::string> titles;
    for (const auto& row : rows) {
        titles.push_back(row.title + (row.isOn ? " on" : ""));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"App 20", "App 30", "App 50", "app.vorlane.app",
                                                "com.example.app40", "org.gone on"}));

    // The new identifier joins the stored list rather than replacing it, and the array is written
    // in sorted order: "com.example.app30" comes before "org.gone", which was there first.
    focus->setExclusion("com.example.app30", true);
    EXPECT_EQ(writes, std::vector<std::string>{"exclusions=[\"com.example.app30\",\"org.gone\"]"});
    // The store has not taken the write yet; the rows already show it.
    rows = focus->exclusionRows();
    // Row 1 is "App 30", the second title in the order checked above.
    EXPECT_TRUE(rows[1].isOn);
    // The keep set uses the pending list as well, so the toggle has an effect before the store has
    // taken it.
    EXPECT_EQ(focus->keepPIDs(20), (PIDs{20, 30}));
    landWrites();
    EXPECT_TRUE(focus->exclusionRows()[1].isOn);
    // Once landed, a later change of the store (an undo) reads through.
    stored["exclusions"] = "[]";
    EXPECT_FALSE(focus->exclusionRows()[1].isOn);
}

// A bundle item and a window item of one application address the same entry, so the second toggle
// removes what the first added. The writes are landed in between so that each step is checked
// against the stored list.
TEST_F(FocusModeTest, TheNeverHideVerbTogglesAndIgnoresItemsWithoutAnApp) {
    focus->toggleNeverHide(ItemIdentity{"bundle:com.example.app20"});
    landWrites();
    EXPECT_EQ(focus->excludedBundleIDs(), Names{"com.example.app20"});
    focus->toggleNeverHide(ItemIdentity{"window:com.example.app20:5"});
    landWrites();
    EXPECT_TRUE(focus->excludedBundleIDs().empty());
    writes.clear();
    // A group identity names no single application, so there is nothing to toggle and no write may
    // be made.
    focus->toggleNeverHide(ItemIdentity{"group:space:1"});
    EXPECT_TRUE(writes.empty());
    // It works with Focus mode off too.
    stored["enabled"] = "false";
    focus->toggleNeverHide(ItemIdentity{"bundle:com.example.app50"});
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(FocusModeTest, DividingPassesTheFocusedProcessFirstThenTheKeptOnesAscending) {
    stored["maximize"] = "true";
    stored["divide"] = "true";
    stored["exclusions"] = "[\"com.example.app20\",\"com.example.app30\"]";
    // The keep set is {20, 30, 50} with 50 focused, so the order is 50, 20, 30. The 1000 points
    // are cut into three columns of 333 each, and the last one takes the remainder: 666 + 334 =
    // 1000, leaving no gap at the right edge.
    focus->applyFocus(50);
    EXPECT_EQ(windows->frameOf(50), (Rect{{0, 0}, {333, 600}}));
    EXPECT_EQ(windows->frameOf(20), (Rect{{333, 0}, {333, 600}}));
    EXPECT_EQ(windows->frameOf(30), (Rect{{666, 0}, {334, 600}}));
    // Without "maximize" reading "true", nothing is resized.
    stored["maximize"] = "TRUE";
    // The frames written by the divided layout are cleared first, so that the emptiness check sees
    // only what the next call does.
    windows->writes.clear();
    focus->applyFocus(20);
    EXPECT_TRUE(windows->writes.empty());
}

TEST_F(FocusModeTest, MaximizingPlacesTheFocusedWindowInTheArea) {
    stored["maximize"] = "true";
    // The width is a percentage of the area: 50 of 1000 gives 500, and "leading" puts the window
    // at x = 0. No height is stored, so the window takes the full 600.
    stored["maximizedWidth"] = "50";
    stored["maximizedXAlign"] = "leading";
    desktop->activateApplication(40);
    focus->focusApplicationActivated(40);
    EXPECT_EQ(windows->frameOf(40), (Rect{{0, 0}, {500, 600}}));
}

TEST_F(FocusModeTest, AHeldModifierPeeksAndReleasingHidesAgain) {
    stored["peekModifier"] = "option";
    focus->installPeekMonitors();
    focus->focusApplicationActivated(20);
    platform::Event flags;
    flags.type = platform::EventType::flagsChanged;
    // Shift is held along with option. The peek needs its own modifier to be among the pressed
    // ones, not to be the only one.
    flags.modifierFlags = platform::modifier::option | platform::modifier::shift;
    platform::EventMonitors::shared().dispatchGlobal(flags);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 40, 50, 60}));
    EXPECT_TRUE(focus->isPeeking());
    // Option is gone and shift remains, so the peek must end. This event goes through the local
    // monitors while the first went through the global ones, so a peek begun by one path has to be
    // ended by the other.
    flags.modifierFlags = platform::modifier::shift;
    (void)platform::EventMonitors::shared().filterLocal(flags);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 60}));
    EXPECT_EQ(behavior->hiddenThisSession(), (PIDs{30, 40, 50}));
    // Another key does not peek; the monitors go with removal.
    flags.modifierFlags = platform::modifier::command;
    platform::EventMonitors::shared().dispatchGlobal(flags);
    EXPECT_FALSE(focus->isPeeking());
    focus->removePeekMonitors();
    flags.modifierFlags = platform::modifier::option;
    platform::EventMonitors::shared().dispatchGlobal(flags);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 60}));
}

TEST_F(FocusModeTest, AnApplicationFocusedDuringAPeekStaysOnScreenWhenThePeekEnds) {
    focus->focusApplicationActivated(20);
    // Calls the handler directly, without monitors or a stored trigger, to hold the key down
    // across the activation that follows.
    focus->handlePeekModifier(true);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 40, 50, 60}));
    // The user picks a peeked application while the key is still held.
    focus->focusApplicationActivated(30);
    EXPECT_EQ(focus->lastFocusedPID(), 30);
    EXPECT_EQ(shown(), (PIDs{selfPID, 30, 60}));
    // The activation of 30 already hid the others. Releasing the key must not go back to the focus
    // from before the peek, which would hide 30 again and leave the user without the application
    // just chosen.
    focus->handlePeekModifier(false);
    EXPECT_EQ(shown(), (PIDs{selfPID, 30, 60}));
    EXPECT_EQ(behavior->hiddenThisSession(), (PIDs{20, 40, 50}));
    // Clicking the item the pointer peeks at focuses that application; leaving the item then
    // hides nothing of it.
    itemsAtX = {{100, ItemIdentity{"bundle:com.example.app40"}}};
    focus->handleHoverPeek({100, 0});
    EXPECT_EQ(shown(), (PIDs{selfPID, 30, 40, 60}));
    focus->focusApplicationActivated(40);
    EXPECT_EQ(focus->lastFocusedPID(), 40);
    // The pointer moves to a place without an item, which would normally hide the peeked
    // application. It is the focused one by now, so it stays.
    focus->handleHoverPeek({0, 0});
    EXPECT_EQ(shown(), (PIDs{selfPID, 40, 60}));
    EXPECT_EQ(behavior->hiddenThisSession(), (PIDs{20, 30, 50}));
}

TEST_F(FocusModeTest, TheDesktopWideMonitorIsArmedExactlyWhileATriggerIsSet) {
    EXPECT_FALSE(focus->watchesPeekTrigger());
    // Both kinds of trigger, a modifier key and the pointer, need the monitor. The setting is read
    // at each install, so installing again after a change is enough to arm or disarm it.
    for (const auto* trigger : {"option", "hover"}) {
        stored["peekModifier"] = trigger;
        focus->installPeekMonitors();
        EXPECT_TRUE(focus->watchesPeekTrigger()) << trigger;
    }
    stored["peekModifier"] = "off";
    focus->installPeekMonitors();
    EXPECT_FALSE(focus->watchesPeekTrigger());
    stored["peekModifier"] = "shift";
    focus->installPeekMonitors();
    focus->removePeekMonitors();
    EXPECT_FALSE(focus->watchesPeekTrigger());
}

TEST_F(FocusModeTest, ReapplyingWatchesTheTriggerAfreshThenHidesWhileOnOrShowsAllWhileOff) {
    stored["peekModifier"] = "option";
    // Only the desktop hears of this activation, not the controller, so `reapply()` has to ask for
    // the frontmost application itself.
    desktop->activate(20);
    focus->reapply();
    EXPECT_TRUE(focus->watchesPeekTrigger());
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 60})) << "on: the frontmost application is focused";

    stored["enabled"] = "false";
    stored["peekModifier"] = "off";
    focus->reapply();
    EXPECT_FALSE(focus->watchesPeekTrigger());
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 40, 50, 60})) << "off: everything it hid is shown";
    EXPECT_TRUE(behavior->hiddenThisSession().empty());
}

TEST_F(FocusModeTest, CommandPeeksWatchSuper) {
    stored["peekModifier"] = "command";
    focus->installPeekMonitors();
    focus->focusApplicationActivated(20);
    platform::Event flags;
    flags.type = platform::EventType::flagsChanged;
    flags.modifierFlags = platform::modifier::command;
    platform::EventMonitors::shared().dispatchGlobal(flags);
    EXPECT_TRUE(focus->isPeeking());
    // Reinstalling ends the peek in progress.
    focus->installPeekMonitors();
    EXPECT_FALSE(focus->isPeeking());
    // No release of the key was ever reported, and the stored trigger is unchanged. The
    // applications are hidden again by the reinstall alone.
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 60}));
    focus->removePeekMonitors();
}

TEST_F(FocusModeTest, PointingAtAHiddenAppsItemPeeksAtItAlone) {
    focus->focusApplicationActivated(20);
    // The items at 100 and 110 belong to the same application, one as a bundle and one as a
    // window. Moving between them must leave 30 on screen.
    itemsAtX = {{100, ItemIdentity{"bundle:com.example.app30"}},
                {110, ItemIdentity{"window:com.example.app30:2"}},
                {200, ItemIdentity{"bundle:com.example.app40"}},
                {300, ItemIdentity{"bundle:org.not.running"}}};
    focus->handleHoverPeek({100, 5});
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 60}));
    focus->handleHoverPeek({110, 5});
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 60}));
    // Peeks at one application at a time: 30 is hidden again as 40 is shown.
    focus->handleHoverPeek({200, 5});
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 40, 60}));
    // An item whose application is not running has nothing to show, but it still ends the peek at
    // 40.
    focus->handleHoverPeek({300, 5});
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 60}));
    EXPECT_EQ(focus->hoverPeekPID(), std::nullopt);
    // Focus mode turned off ends a peek in progress.
    focus->handleHoverPeek({100, 5});
    stored["enabled"] = "false";
    // The pointer has not moved. The call hides 30 because the setting is read again each time,
    // and 30 returns to the hidden record so that it can still be restored.
    focus->handleHoverPeek({100, 5});
    EXPECT_TRUE(desktop->isHidden(30));
    EXPECT_EQ(behavior->hiddenThisSession(), (PIDs{30, 40, 50}));
}

TEST_F(FocusModeTest, HoverMonitorsReadThePointerOnEachMove) {
    stored["peekModifier"] = "hover";
    focus->installPeekMonitors();
    focus->focusApplicationActivated(20);
    itemsAtX = {{100, ItemIdentity{"bundle:com.example.app40"}}};
    pointer = {100, 3};
    platform::Event moved;
    moved.type = platform::EventType::mouseMoved;
    // No item lies at this position. The peek can only work if the controller asks the host for
    // the pointer instead of using the event's own coordinates.
    moved.locationInWindow = {999, 999};
    platform::EventMonitors::shared().dispatchGlobal(moved);
    EXPECT_FALSE(desktop->isHidden(40));
    pointer = {0, 0};
    (void)platform::EventMonitors::shared().filterLocal(moved);
    EXPECT_TRUE(desktop->isHidden(40));
    focus->removePeekMonitors();
}

} // namespace
} // namespace vorlane
