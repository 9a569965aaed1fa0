#include "Probes/StepHistory/SettingsKeymapProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ShellDriving.h"
#include "Probes/StepHistory/LiveMaterialEdit.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

namespace vorlane::probes {

namespace {

constexpr std::string_view keymapTag = "SETTINGS-KEYMAP";
constexpr std::string_view passDetail =
    "every registered command answers its own binding while the Settings window is key, and a "
    "responder that wants the key keeps it";
constexpr std::string_view spaceID = "probe.space.settings-keymap";
constexpr auto startWait = std::chrono::milliseconds(250);
constexpr auto keyWait = std::chrono::milliseconds(250);
constexpr auto presentWait = std::chrono::milliseconds(900);

WindowInfo keymapFixtureWindow(const std::string& name, const std::string& title) {
    const std::string bundleID = "app.vorlane.probe.keymap." + name;
    WindowInfo window;
    window.identity = ItemIdentity{"window:" + bundleID + ":1"};
    window.ownerBundleID = bundleID;
    window.title = title;
    return window;
}

std::optional<KeyCombo> bindingOf(const Keymap& keymap, const std::string& commandID) {
    const auto found = keymap.bindings.find(commandID);
    if (found == keymap.bindings.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool declares(const std::vector<DeclaredCommand>& commands, const std::string& id) {
    return std::any_of(commands.begin(), commands.end(),
                       [&id](const DeclaredCommand& command) { return command.id == id; });
}

// A key press into the settings window through the program's event dispatch, as a real key
// press in the key window arrives, then the wait that lets the command it starts finish; false
// when no key press could be made for the combination.
platform::Task<bool> pressKey(std::shared_ptr<BarController> bar, KeyCombo combo, std::string typed,
                              platform::Executor* executor) {
    if (!driving::pressKeyInSettingsWindow(*bar, combo, typed)) {
        co_return false;
    }
    co_await probePause(*executor, keyWait);
    co_return true;
}

platform::Task<void> driveKeymap(ProbeRun probe) {
    platform::assertMainThread("SettingsKeymapProbe.run");
    ProbeReport report(probe.output);
    // The user's own files, where the launch found them before it isolated anything.
    const auto user = UserStoreFiles::read();

    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        report.failEarly(keymapTag, "the fixture bar could not be built");
        co_return;
    }
    isolateProbeStores(true);
    const auto a = keymapFixtureWindow("a", "A");
    const auto b = keymapFixtureWindow("b", "B");
    const auto c = keymapFixtureWindow("c", "C");
    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = {a, b, c};
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = std::string(spaceID);
    spaces->rosterBySpace[std::string(spaceID)] = {a, b, c};
    auto screen = primaryScreenMetrics(stage.screens.get());
    const bool onscreen = probeAllowsOnscreen(probe.launch);
    if (!onscreen) {
        screen = offscreenProbeMetrics(screen);
    }
    const auto counter = std::make_shared<int>(0);
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, windows, spaces, std::make_shared<DragProbeAppService>(),
        [counter] { ++*counter; }, [] {});
    if (!bar) {
        report.failEarly(keymapTag, "the fixture bar could not be built",
                         probe.output.restoreStores);
        co_return;
    }
    driving::startBar(*bar);
    co_await probePause(*probe.executor, startWait);
    co_await refreshProbeBarUnlessDragging(bar);
    driving::makeUserGroup(*bar, {a.identity, b.identity, c.identity});
    windows->frontmostOverride = a.identity;
    co_await refreshProbeBarUnlessDragging(bar);

    const std::string shortcuts = builtin::shortcuts;

    // The settings window over the fixture bar, as the program opens its own: its reads and
    // writes go to the bar, its commands are the bar's.
    const auto stop = [bar] {
        driving::hideSettingsWindow(*bar);
        driving::stopBar(*bar);
    };
    const auto refuse = [&report, &stop, &probe](std::string_view reason) {
        stop();
        report.failEarly(keymapTag, reason, probe.output.restoreStores);
    };
    // Centred on its screen, as the program shows it, or far off every screen.
    const bool opened = driving::openSettingsWindow(
        *bar, {onscreen, platform::windowSystemOrigin(
                             platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})});
    if (opened) {
        (void)driving::bringSettingsWindowToFront(*bar);
        platform::activateApplication(true);
    }
    co_await probePause(*probe.executor, presentWait);

    const auto front = inspection::settingsWindowFront(*bar);
    if (!front || !front->holdsKeyboard) {
        refuse("VOID: the Settings window never became key, so nothing below measures what it "
               "claims to");
        co_return;
    }
    (void)driving::focusSettingsSidebar(*bar, driving::SettingsSidebarPart::outline);
    const auto declared = inspection::declaredCommands(*bar);
    report.criterion("keymap-monitor-still-installed", inspection::keymapMonitorInstalled(*bar),
                     "the existing out-of-app reach is still armed");

    const auto startKeymap = inspection::liveKeymap(*bar);
    const auto openCombo = bindingOf(startKeymap, builtin::barSettingsCommand);
    if (!openCombo) {
        refuse("Open Settings has no live binding to drive");
        co_return;
    }
    const std::string openText = openCombo->description();
    const bool openPressed = co_await pressKey(bar, *openCombo, {}, probe.executor);
    report.criterion("ac1-open-settings-runs", openPressed && *counter == 1,
                     "combo=" + openText + " fired=" + std::to_string(*counter));

    struct GroupStep {
        std::string commandID;
        std::string criterion;
        ItemIdentity expected;
    };
    const std::array<GroupStep, 2> groupSteps{
        {{builtin::groupNextCommand, "ac1-group-step-forward-runs", b.identity},
         {builtin::groupPreviousCommand, "ac1-group-step-back-runs", c.identity}}};
    for (const auto& step : groupSteps) {
        const auto combo = bindingOf(startKeymap, step.commandID);
        if (!combo) {
            report.criterion(step.criterion, false, "no binding");
            continue;
        }
        windows->raised.clear();
        const bool pressed = co_await pressKey(bar, *combo, {}, probe.executor);
        const auto last = windows->raised.empty() ? std::optional<ItemIdentity>()
                                                  : std::optional(windows->raised.back());
        report.criterion(step.criterion, pressed && last == step.expected,
                         "combo=" + combo->description() +
                             " raised=" + (last ? last->token : std::string("nothing")));
    }

    const auto undoCombo = bindingOf(startKeymap, builtin::settingsUndoCommand);
    const auto redoCombo = bindingOf(startKeymap, builtin::settingsRedoCommand);
    if (!undoCombo || !redoCombo || !declares(declared, builtin::barSettingsCommand)) {
        refuse("undo, redo, or Open Settings is not declared, so the step-back legs have no "
               "subject");
        co_return;
    }
    const auto free = firstFreeKeyCombo(startKeymap, openCombo->modifiers);
    if (!free) {
        refuse("every combination in the vocabulary is already claimed, so there is nothing free "
               "to rebind to");
        co_return;
    }
    const std::string freeText = free->description();
    const std::string openKey = Keymap::configKey(builtin::barSettingsCommand);
    const auto stored = [&bar, &shortcuts, &openKey] {
        return inspection::storedSetting(*bar, shortcuts, openKey);
    };

    co_await driving::seedSettingWithoutStep(*bar, shortcuts, openKey,
                                             SettingsValue::text(openText));
    const auto baseline = stored();
    driving::writeSetting(*bar, shortcuts, openKey, freeText);
    co_await probePause(*probe.executor, keyWait);
    const auto settled = stored();
    report.criterion("ac2-change-settled-first", settled == freeText,
                     "baseline=" + nilText(baseline) + " settled=" + nilText(settled));

    const bool undone = co_await pressKey(bar, *undoCombo, {}, probe.executor);
    const auto afterUndo = stored();
    report.criterion("ac2-undo-key-reverts-the-change", undone && afterUndo == baseline,
                     "combo=" + undoCombo->description() + " value=" + nilText(afterUndo) +
                         " expected=" + nilText(baseline));
    const bool redone = co_await pressKey(bar, *redoCombo, {}, probe.executor);
    const auto afterRedo = stored();
    // A redo after an undo that did nothing would find the change still in place.
    report.criterion("ac3-redo-key-reapplies-the-change",
                     redone && afterUndo != freeText && afterRedo == freeText,
                     "combo=" + redoCombo->description() + " value=" + nilText(afterRedo));
    const bool undoneAgain = co_await pressKey(bar, *undoCombo, {}, probe.executor);
    const auto restored = stored();
    report.criterion("ac2-baseline-restored-for-the-later-legs",
                     undoneAgain && restored == baseline);

    *counter = 0;
    platform::Event direct;
    direct.type = platform::EventType::keyDown;
    direct.modifierFlags = openCombo->modifiers;
    direct.keyCode = openCombo->keyCode;
    const bool claimed = driving::pressKeymapKey(*bar, direct);
    co_await probePause(*probe.executor, keyWait);
    report.criterion("ac6-monitor-handler-still-dispatches", claimed && *counter == 1,
                     std::string("claimed=") + truthText(claimed) +
                         " fired=" + std::to_string(*counter));

    *counter = 0;
    windows->raised.clear();
    const bool freePressed = co_await pressKey(bar, *free, {}, probe.executor);
    report.criterion("ac7-unbound-combination-fires-nothing",
                     freePressed && *counter == 0 && windows->raised.empty(),
                     "combo=" + freeText + " settings=" + std::to_string(*counter) +
                         " raised=" + std::to_string(windows->raised.size()));

    const auto bare = firstFreeKeyCombo(inspection::liveKeymap(*bar), 0);
    if (!bare) {
        refuse("no bare key is free, so the typed-character leg has no subject");
        co_return;
    }
    const std::string bareText = bare->description();
    driving::writeSetting(*bar, shortcuts, openKey, bareText);
    co_await probePause(*probe.executor, keyWait);
    driving::clearSettingsSearch(*bar);
    (void)driving::focusSettingsSidebar(*bar, driving::SettingsSidebarPart::searchField);
    co_await probePause(*probe.executor, keyWait);
    *counter = 0;
    const std::string digit = digitText(bare->keyCode);
    const bool typed = co_await pressKey(bar, *bare, digit, probe.executor);
    const std::string field = inspection::settingsSearchText(*bar).value_or("");
    report.criterion(
        "ac4-typed-character-reaches-the-field-only", typed && field == digit && *counter == 0,
        "bound=" + bareText + " field=\"" + field + "\" settings=" + std::to_string(*counter));

    driving::clearSettingsSearch(*bar);
    driving::writeSetting(*bar, shortcuts, openKey, openText);
    co_await probePause(*probe.executor, keyWait);

    (void)driving::focusSettingsSidebar(*bar, driving::SettingsSidebarPart::outline);
    const bool recording = declares(declared, builtin::settingsUndoCommand) &&
                           driving::clickShortcutRecorder(*bar, builtin::settingsUndoCommand);
    if (!recording) {
        refuse("the Shortcuts page did not render a capture control for the undo command, so the "
               "recording leg has no subject");
        co_return;
    }
    *counter = 0;
    const bool recordedPress = co_await pressKey(bar, *openCombo, {}, probe.executor);
    const auto recorded =
        inspection::storedSetting(*bar, shortcuts, Keymap::configKey(builtin::settingsUndoCommand));
    report.criterion("ac5-recording-control-takes-the-press",
                     recordedPress && recorded == openText && *counter == 0,
                     "recorded=" + nilText(recorded) + " expected=" + openText +
                         " settings=" + std::to_string(*counter));

    *counter = 0;
    const auto colliding = inspection::liveKeymap(*bar).collidingIDs();
    const bool collide = colliding.contains(builtin::barSettingsCommand) &&
                         colliding.contains(builtin::settingsUndoCommand);
    const auto beforeCollision = stored();
    const bool collisionPressed = co_await pressKey(bar, *openCombo, {}, probe.executor);
    const auto afterCollision = stored();
    report.criterion(
        "ac7-colliding-combination-fires-nothing",
        collisionPressed && collide && *counter == 0 && afterCollision == beforeCollision,
        std::string("colliding=") + truthText(collide) + " settings=" + std::to_string(*counter) +
            " value=" + nilText(afterCollision));

    report.criterion("developer-files-untouched",
                     user.configurationUntouched() && user.barStateUntouched());

    const bool passed = report.passed();
    report.finishStoppingController(keymapTag, passed, passed ? passDetail : report.verdictDetail(),
                                    stop);
}

} // namespace

std::optional<KeyCombo> firstFreeKeyCombo(const Keymap& keymap, std::uint64_t modifiers) {
    for (const auto keyCode : keymapDigitKeyCodes) {
        const KeyCombo combo(modifiers, keyCode);
        if (keymap.command(combo.modifiers, combo.keyCode)) {
            continue;
        }
        const bool bound =
            std::any_of(keymap.bindings.begin(), keymap.bindings.end(),
                        [&combo](const auto& binding) { return binding.second == combo; });
        if (!bound) {
            return combo;
        }
    }
    return std::nullopt;
}

std::string digitText(std::uint16_t keyCode) {
    for (std::size_t index = 0; index < keymapDigitKeyCodes.size(); ++index) {
        if (keymapDigitKeyCodes[index] == keyCode) {
            return std::string(1, keymapDigitTexts[index]);
        }
    }
    return {};
}

void runSettingsKeymapProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveKeymap, probe).detach();
}

} // namespace vorlane::probes
