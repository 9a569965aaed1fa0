/*
 * Records a shortcut through the settings window's own capture control and judges the result by
 * the live keymap. driveShortcutCapture reads the files to guard, lets openShortcutSettingsStage
 * provide the running bar and its window, then clicks, presses, waits and reads in that order. The
 * opened stage also supplies the stop, abort and snapshot steps used from there on. A failed
 * keymap reading ends the run before the clear button is tried.
 */
#include "Probes/Settings/ShortcutCaptureProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Application.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Settings/ShortcutSettingsStage.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <span>

namespace vorlane::probes {

namespace {

constexpr std::string_view captureTag = "SHORTCUT-CAPTURE";
constexpr std::string_view captureSpaceID = "probe.space.shortcuts";
constexpr auto captureStartWait = std::chrono::milliseconds(250);
constexpr auto capturePresentWait = std::chrono::milliseconds(900);
// How long a setting write is given to reach the live keymap before the keymap is read.
constexpr auto captureKeymapWait = std::chrono::milliseconds(150);

// The result points into `commands`, so that vector must stay alive and unchanged while it is
// used. Null means that no command has the id.
const DeclaredCommand* commandOf(const std::vector<DeclaredCommand>& commands,
                                 const std::string& id) {
    const auto found =
        std::find_if(commands.begin(), commands.end(),
                     [&id](const DeclaredCommand& command) { return command.id == id; });
    return found == commands.end() ? nullptr : &*found;
}

platform::Task<void> driveShortcutCapture(ProbeRun probe) {
    platform::assertMainThread("ShortcutCaptureProbe.run");
    ProbeReport report(probe.output);
    // The user's own files, where the launch found them before it isolated anything, and the
    // launch's copies the stores name as the check begins.
    const auto user = UserStoreFiles::read();
    const auto launchCopies =
        UserStoreFiles::read(UserStoreLocations{ConfigStore::url(), BarStateStore::url()});
    // The launch's configuration is the source for the fixture, so the run ends here before a
    // stage is opened.
    if (!launchCopies.configuration) {
        report.failEarly(captureTag, "the developer's config.vorlanepreset could not be read as "
                                     "the fixture source");
        co_return;
    }
    const auto opened = co_await openShortcutSettingsStage(
        probe, report,
        {captureTag, captureSpaceID, shortcutCaptureDirVariable, "vorlane-shortcut-capture-",
         captureStartWait, capturePresentWait,
         "the Settings window never took the keyboard, so no press reaches its recorder"});
    if (!opened) {
        co_return;
    }
    // The reference depends on `opened`, a local of this coroutine that stays alive across its
    // pauses.
    const auto& bar = opened->bar;
    const auto stop = opened->stop();
    // This reports and stops but does not return from the coroutine; co_return must follow each
    // call.
    const auto abort = [&](std::string_view message) {
        opened->abort(report, captureTag, message);
    };
    const auto snapshot = [&](std::string_view name) { opened->snapshot(report, name); };

    const auto declared = inspection::declaredCommands(*bar);
    snapshot("shortcuts-resting");
    // This test must come before front(), which is undefined on an empty vector.
    if (declared.empty()) {
        abort("no declared command to capture");
        co_return;
    }
    // The first row is Open Settings: the program registers its commands with it first.
    const std::string& first = declared.front().id;
    if (first != builtin::barSettingsCommand) {
        abort("the first declared command is " + first + ", not Open Settings");
        co_return;
    }
    if (!driving::clickShortcutRecorder(*bar, first)) {
        abort("the Shortcuts page rendered no capture control for Open Settings");
        co_return;
    }
    report.precondition("open-settings-recorder-clicked");
    snapshot("shortcuts-capturing");
    // The recorder has to be clicked before this press. A press that could not be made does not
    // abort here; it is kept as false and judged together with the keymap.
    const bool pressed = driving::pressKeyInSettingsWindow(*bar, capturedShortcutCombo);
    snapshot("shortcuts-captured");
    co_await probePause(*probe.executor, captureKeymapWait);

    const auto keymap = inspection::liveKeymap(*bar);
    // `pressed` is part of the verdict, so a keymap that already ran Open Settings for this
    // combination could not pass without a press.
    const bool capturedFires =
        pressed && keymap.command(capturedShortcutCombo.modifiers, capturedShortcutCombo.keyCode) ==
                       builtin::barSettingsCommand;
    // The list is read anew after the recording and kept in a local, because `groupNext` points
    // into it.
    const auto declaredAgain = inspection::declaredCommands(*bar);
    const auto* groupNext = commandOf(declaredAgain, builtin::groupNextCommand);
    // An undeclared command or a default that does not parse gives nullopt, and
    // `defaultStillFires` is then false.
    const auto groupDefault = groupNext ? KeyCombo::parse(groupNext->defaultCombo) : std::nullopt;
    // This command was not recorded anew, so its answer tells a keymap with one changed binding
    // from one that lost its defaults.
    const bool defaultStillFires =
        groupDefault &&
        keymap.command(groupDefault->modifiers, groupDefault->keyCode) == builtin::groupNextCommand;
    report.criterion("shortcut-capture-captured-combination-fires", capturedFires,
                     "combo=" + capturedShortcutCombo.description() +
                         " pressed=" + truthText(pressed));
    report.criterion("shortcut-capture-shipped-default-still-fires", defaultStillFires,
                     "command=" + builtin::groupNextCommand +
                         " default=" + (groupNext ? groupNext->defaultCombo : "nil"));
    // Both criteria are reported before this exit, so the output holds the two readings even when
    // the first one failed.
    if (!capturedFires || !defaultStillFires) {
        abort(shortcutCaptureKeymapDetail(capturedFires, defaultStillFires));
        co_return;
    }

    const bool cleared = driving::clickShortcutClear(*bar, first);
    snapshot("shortcuts-cleared");
    co_await probePause(*probe.executor, captureKeymapWait);
    // The criterion tells whether the clear button could be clicked. The pause before it gives the
    // click's work time to run before the files are compared.
    report.criterion("shortcut-capture-clear-clicked", cleared);
    const bool untouched = user.configurationUntouched() && user.barStateUntouched() &&
                           launchCopies.configurationUntouched() &&
                           launchCopies.barStateUntouched();
    report.criterion("developer-files-untouched", untouched);
    // A changed file ends the run with a message of its own and not with the general verdict.
    if (!untouched) {
        abort("the developer's real config.vorlanepreset CHANGED -- fixture redirect failed");
        co_return;
    }
    const bool passed = report.passed();
    report.finishStoppingController(
        captureTag, passed,
        passed ? "wrote " + std::to_string(declared.size()) +
                     " rows; a captured combo fires through the real keymap; the developer's "
                     "real config.vorlanepreset is untouched"
               : report.verdictDetail(),
        stop);
}

} // namespace

// The probe asks for this text only when at least one reading is false, so it shows which of the
// two failed.
std::string shortcutCaptureKeymapDetail(bool capturedFires, bool defaultStillFires) {
    return "capturedFires=" + truthText(capturedFires) +
           " defaultStillFires=" + truthText(defaultStillFires) +
           " through the real configKeymap()";
}

// The task is detached and may outlast the caller's `run`; the coroutine's by-value parameter
// gives it a copy.
void runShortcutCaptureProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveShortcutCapture, run).detach();
}

} // namespace vorlane::probes
