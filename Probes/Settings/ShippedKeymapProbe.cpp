/*
 * Drives a started fixture bar through its shortcuts in one coroutine and judges it mostly by what
 * the live keymap answers. The coroutine reads the files to guard, redirects the stores, builds
 * the bar and brings its settings window forward, then runs its legs in order: shipped defaults,
 * keyboard access entry, recorded binding, untouched command. The recorded binding must come after
 * the shipped defaults, because it changes the keymap they are read from. Failures before the bar
 * starts use failEarly; later ones go through `abort`, which hands over `stop` to take the bar
 * down.
 */
#include "Probes/Settings/ShippedKeymapProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/SharedConfiguration/ShippedKeyDefaults.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Events.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/SettingsWindowPort.h"
#include "Vorlane/Controller/SettingsBarPort.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace vorlane::probes {

namespace {

constexpr std::string_view shippedTag = "SHIPPED-KEYMAP";
constexpr std::string_view shippedPassMessage =
    "every shipped default fires through the real configKeymap(), the entry combination opens a "
    "session, and a recorded binding is left alone";
constexpr std::string_view shippedSpaceID = "probe.space.shipped-keymap";
// The settle wait follows the bar's start and a setting write, the key wait follows a press, and
// the present wait is used once, before asking whether the settings window holds the keyboard.
constexpr auto shippedSettleWait = std::chrono::milliseconds(150);
constexpr auto shippedKeyWait = std::chrono::milliseconds(250);
constexpr auto shippedPresentWait = std::chrono::milliseconds(900);

WindowInfo shippedKeymapWindow(const std::string& name, const std::string& title) {
    WindowInfo window;
    // The name `one` gives the identity `window:shipped.keymap.one:1`, so each fixture window
    // needs its own name.
    window.identity = ItemIdentity{"window:shipped.keymap." + name + ":1"};
    window.title = title;
    return window;
}

// The combination is copied out, so the answer does not depend on the keymap that was passed in. A
// command without a binding gives nullopt.
std::optional<KeyCombo> shippedBindingOf(const Keymap& keymap, const std::string& commandID) {
    const auto found = keymap.bindings.find(commandID);
    return found == keymap.bindings.end() ? std::nullopt : std::optional(found->second);
}

// The pointer leads into `commands` and is valid only while that vector lives unchanged. An
// unknown id gives null.
const DeclaredCommand* shippedCommandOf(const std::vector<DeclaredCommand>& commands,
                                        const std::string& id) {
    const auto found =
        std::find_if(commands.begin(), commands.end(),
                     [&id](const DeclaredCommand& command) { return command.id == id; });
    return found == commands.end() ? nullptr : &*found;
}

// Builds the event that is handed straight to the keyboard access entry. Only the type, modifiers
// and key code are set; everything else keeps the event's defaults.
platform::Event shippedKeyDown(const KeyCombo& combo) {
    platform::Event event;
    event.type = platform::EventType::keyDown;
    event.modifierFlags = combo.modifiers;
    event.keyCode = combo.keyCode;
    return event;
}

// A press into the settings window through the program's event dispatch, then the wait that
// lets the command it starts finish; false when no press could be made for the combination.
platform::Task<bool> pressShippedKey(std::shared_ptr<BarController> bar, KeyCombo combo,
                                     platform::Executor* executor) {
    // `bar` and `combo` are parameters by value, so the coroutine keeps its own copies across the
    // pause below. The executor is a plain pointer and must outlive the task.
    if (!driving::pressKeyInSettingsWindow(*bar, combo)) {
        co_return false;
    }
    co_await probePause(*executor, shippedKeyWait);
    co_return true;
}

platform::Task<void> driveShippedKeymap(ProbeRun probe) {
    platform::assertMainThread("ShippedKeymapProbe.run");
    ProbeReport report(probe.output);
    // The user's own files, where the launch found them before it isolated anything, and the
    // copies the stores name as the probe begins.
    const auto user = UserStoreFiles::read();
    const auto launchCopies =
        UserStoreFiles::read(UserStoreLocations{ConfigStore::url(), BarStateStore::url()});

    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        report.failEarly(shippedTag, "the fixture bar could not be built");
        co_return;
    }
    // The store locations were read for `launchCopies` before this call. Moved above that reading,
    // it could make the last criterion compare the redirected stores instead of the launch's
    // copies.
    isolateProbeStores(true);
    const auto one = shippedKeymapWindow("one", "One");
    const auto two = shippedKeymapWindow("two", "Two");
    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = {one, two};
    auto spaces = std::make_shared<DragProbeSpaceService>();
    // The roster is filed under the same identifier that the service gives as current, so both
    // windows belong to the current space.
    spaces->currentSpaceID = std::string(shippedSpaceID);
    spaces->rosterBySpace[std::string(shippedSpaceID)] = {one, two};
    auto screen = primaryScreenMetrics(stage.screens.get());
    const bool onscreen = probeAllowsOnscreen(probe.launch);
    if (!onscreen) {
        screen = offscreenProbeMetrics(screen);
    }
    // The counter is shared with the bar's callback and not captured by reference, so the callback
    // can use it for as long as the callback itself exists.
    const auto settingsOpened = std::make_shared<int>(0);
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, windows, spaces, std::make_shared<DragProbeAppService>(),
        [settingsOpened] { ++*settingsOpened; }, [] {});
    // The stores are already redirected at this point, so this early failure also passes
    // restoreStores, unlike the one above.
    if (!bar) {
        report.failEarly(shippedTag, "the fixture bar could not be built",
                         probe.output.restoreStores);
        co_return;
    }
    driving::startBar(*bar);
    co_await probePause(*probe.executor, shippedSettleWait);
    co_await refreshProbeBarUnlessDragging(bar);

    const auto delivered = std::make_shared<int>(0);
    std::shared_ptr<platform::Disposable> monitor;
    const auto access = driving::settingsBarPort(*bar);
    // `monitor` is captured by reference because it is assigned only later; a stop before that
    // finds it null and skips the disposal. The bar and the port are held by copy. The window is
    // hidden before the bar is stopped.
    const auto stop = [bar, &monitor, access] {
        if (monitor) {
            monitor->dispose();
        }
        if (access) {
            access->setKeyboardAccessEnabled(false);
        }
        driving::hideSettingsWindow(*bar);
        driving::stopBar(*bar);
    };
    // Calling this does not leave the coroutine, so each call must be followed by co_return.
    const auto abort = [&](std::string_view message) {
        report.finishStoppingController(shippedTag, false, message, stop);
    };

    // The settings window off screen, as the program opens its own; the presses go to it and
    // what it leaves unhandled reaches the bar's keymap.
    const bool opened = driving::openSettingsWindow(
        *bar, {onscreen, platform::windowSystemOrigin(
                             platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})});
    if (opened) {
        (void)driving::bringSettingsWindowToFront(*bar);
        platform::activateApplication(true);
    }
    co_await probePause(*probe.executor, shippedPresentWait);
    const auto front = inspection::settingsWindowFront(*bar);
    // No window reading, a window without the keyboard and a missing port all end here. The legs
    // below press into the window and use `access` without testing it again.
    if (!front || !front->holdsKeyboard || !access) {
        abort("the Settings window never took the keyboard, so no press reaches the keymap");
        co_return;
    }
    report.precondition("settings-window-holds-the-keyboard");
    (void)driving::focusSettingsSidebar(*bar, driving::SettingsSidebarPart::outline);
    // The monitor counts key-down events and hands each one back unchanged. It is added before the
    // first press so that the count checked near the end can cover them all.
    monitor = platform::EventMonitors::shared().addLocalMonitor(
        platform::eventMask(platform::EventType::keyDown),
        [delivered](const platform::Event& event) -> std::optional<platform::Event> {
            ++*delivered;
            return event;
        });
    const auto press = [&](const KeyCombo& combo) {
        return pressShippedKey(bar, combo, probe.executor);
    };

    const auto declared = inspection::declaredCommands(*bar);
    const auto& shipped = ShippedKeyDefaults::all();
    std::vector<std::string> combos;
    bool everyShipped = true;
    for (const auto& command : declared) {
        combos.push_back(command.defaultCombo);
        everyShipped = everyShipped && std::find(shipped.begin(), shipped.end(),
                                                 command.defaultCombo) != shipped.end();
    }
    // Size and membership are both needed: membership alone would accept a list that lacks some
    // shipped commands, and would hold for an empty one.
    report.criterion(
        "keymap-declared-set-is-the-shipped-set",
        declared.size() == ShippedKeyDefaults::commandDefaults().size() && everyShipped,
        "count=" + std::to_string(declared.size()) + " combos=" + joinedTexts(combos, ","));

    // An empty list starts as a failure, since the loop would then have pressed nothing.
    bool allFired = !declared.empty();
    std::vector<std::string> entries;
    for (const auto& command : declared) {
        // The combination comes from the live keymap and not from the command's declared default,
        // so the press uses what the bar has really bound.
        const auto binding = shippedBindingOf(inspection::liveKeymap(*bar), command.id);
        if (!binding || !co_await press(*binding)) {
            // A missing binding or a failed press fails the leg, but the loop goes on, so the
            // detail still has an entry for every command.
            entries.push_back(command.id + "=no-event");
            allFired = false;
            continue;
        }
        // The lookup runs the other way, from combination to command. If two commands claimed one
        // combination, at least one of them would not get its own id back here and would fail.
        const auto resolved =
            inspection::liveKeymap(*bar).command(binding->modifiers, binding->keyCode);
        allFired = allFired && resolved == command.id && !holdsControlAndOption(*binding);
        entries.push_back(binding->description() + "->" + resolved.value_or("nothing"));
    }
    report.criterion("keymap-shipped-defaults-fire", allFired, joinedTexts(entries, " "));
    // This command is also judged by its effect: the counter rises only when the callback given to
    // the bar at construction runs.
    report.criterion("keymap-open-settings-action-ran", *settingsOpened > 0);

    // The entry combination with keyboard access turned on, as its setting turns it on. The
    // press reaches the entry's own watch of this program's keys; only when it did not open a
    // session is the same press handed to the entry as one from another program.
    const KeyCombo& entry = ShippedKeyDefaults::keyboardAccessEntry;
    access->setKeyboardAccessEnabled(true);
    // A missing keyboard access reading counts as no open session.
    const auto sessionOpen = [&] {
        const auto reading = inspection::keyboardAccess(*bar);
        return reading && reading->sessionOpen;
    };
    const bool entryPressed = co_await press(entry);
    if (entryPressed && !sessionOpen()) {
        driving::pressKeyboardAccessShortcut(*bar, shippedKeyDown(entry));
        co_await probePause(*probe.executor, shippedKeyWait);
    }
    std::size_t items = 0;
    bool firstFocused = false;
    // The first view visited gives the focus reading and the others are only counted. With no
    // views `firstFocused` stays false, and the criterion fails.
    inspection::readItemViews(*bar, [&](const BoxItemView& view) {
        if (items++ == 0) {
            firstFocused = view.isKeyboardFocused();
        }
    });
    // Session and focus are read while keyboard access is still on. It is then switched off, so
    // the presses of the later legs are made without it.
    const bool active = sessionOpen();
    access->setKeyboardAccessEnabled(false);
    if (!entryPressed) {
        report.criterion("keyboard-access-entry-fires", false, "no-event");
    } else {
        report.criterion(
            "keyboard-access-entry-fires", active && firstFocused && !holdsControlAndOption(entry),
            "combo=" + entry.description() + " active=" + truthText(active) +
                " items=" + std::to_string(items) + " firstFocused=" + truthText(firstFocused));
    }

    const std::string shortcuts = builtin::shortcuts;
    // The pointer leads into `declared`, which is const and lives to the end of the coroutine, so
    // the label can still be read after the pauses.
    const auto* openSettings = shippedCommandOf(declared, builtin::barSettingsCommand);
    if (!openSettings) {
        abort("Open Settings is not declared, so the recorded-binding leg has no subject");
        co_return;
    }
    const std::string openKey = Keymap::configKey(builtin::barSettingsCommand);
    const std::string recordedText = recordedOpenSettingsCombo.description();
    // The binding is written as a setting and not recorded through the page's control. The pause
    // gives the write time to reach the keymap before it is read.
    driving::writeSetting(*bar, shortcuts, openKey, recordedText);
    co_await probePause(*probe.executor, shippedSettleWait);

    // This copy is taken after the write and serves both remaining legs, so they are judged
    // against the same bindings.
    const auto keymap = inspection::liveKeymap(*bar);
    const bool recordedPressed = co_await press(recordedOpenSettingsCombo);
    const bool recordedFires =
        recordedPressed &&
        keymap.command(recordedOpenSettingsCombo.modifiers, recordedOpenSettingsCombo.keyCode) ==
            builtin::barSettingsCommand;
    const auto stored = inspection::storedSetting(*bar, shortcuts, openKey);
    const bool storedHolds = stored == recordedText;
    const auto row = inspection::shortcutCaptureAccessibleName(*bar, builtin::barSettingsCommand);
    // For a label `Open Settings` the control's name must be `Open Settings shortcut, ` followed
    // by the display name of the combination. A missing name compares unequal and is printed as
    // nil.
    const bool rowHolds =
        row == openSettings->label + " shortcut, " + recordedOpenSettingsCombo.displayName();
    report.criterion("keymap-recorded-binding-survives", recordedFires && storedHolds && rowHolds,
                     "fires=" + truthText(recordedFires) + " stored=" + truthText(storedHolds) +
                         " row=" + row.value_or("nil"));

    // The command must be declared as well as bound. Its binding is taken from the keymap read
    // after the recorded write, which shows whether recording for one command left another with
    // its own.
    const auto groupStep = shippedCommandOf(declared, builtin::groupNextCommand)
                               ? shippedBindingOf(keymap, builtin::groupNextCommand)
                               : std::nullopt;
    if (!groupStep) {
        abort("the group-step command has no live binding to drive");
        co_return;
    }
    const bool groupPressed = co_await press(*groupStep);
    const bool groupFires =
        groupPressed &&
        keymap.command(groupStep->modifiers, groupStep->keyCode) == builtin::groupNextCommand;
    // The retired combination is only looked up, never pressed, so it adds nothing to the
    // delivered count.
    const bool retiredSilent =
        !keymap.command(retiredGroupStepCombo.modifiers, retiredGroupStepCombo.keyCode);
    report.criterion("keymap-untouched-command-takes-new-default", groupFires && retiredSilent,
                     "new=" + groupStep->description() + " fires=" + truthText(groupFires) +
                         " retired=" + retiredGroupStepCombo.description() +
                         " firesNothing=" + truthText(retiredSilent));

    // The floor is one press for each declared command and two more: 10 commands need at least 12
    // counted key-downs. Three presses are tried after the loop (entry, recorded, group step), so
    // one of them may go uncounted.
    report.criterion("keymap-events-were-delivered",
                     *delivered >= static_cast<int>(declared.size()) + 2,
                     "delivered=" + std::to_string(*delivered));
    // Compared after the last press and the last setting write, so that a change made by any leg
    // can show.
    report.criterion("developer-files-untouched",
                     user.configurationUntouched() && user.barStateUntouched() &&
                         launchCopies.configurationUntouched() && launchCopies.barStateUntouched());

    const bool passed = report.passed();
    report.finishStoppingController(shippedTag, passed,
                                    passed ? shippedPassMessage : report.verdictDetail(), stop);
}

} // namespace

// Both bits must be set. Control alone leaves 262144 after the mask, not the required 786432, so
// the answer is false; further modifiers such as shift are masked away and change nothing.
bool holdsControlAndOption(const KeyCombo& combo) {
    constexpr std::uint64_t both = (1u << 18) | (1u << 19);
    return (combo.modifiers & both) == both;
}

// The coroutine takes the run by value, so the detached task works on its own copy once this
// function has returned.
void runShippedKeymapProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveShippedKeymap, run).detach();
}

} // namespace vorlane::probes
