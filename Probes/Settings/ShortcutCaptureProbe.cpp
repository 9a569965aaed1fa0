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
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarDriving.h"
#include "Vorlane/Controller/BarReadings.h"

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
// What the Part gives the setting write to reach the live keymap.
constexpr auto captureKeymapWait = std::chrono::milliseconds(150);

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
    if (!launchCopies.configuration) {
        report.failEarly(captureTag, "the developer's config.vorlanepreset could not be read as "
                                     "the fixture source");
        co_return;
    }
    const auto evidence =
        probeEvidenceFolder(probe.launch, shortcutCaptureDirVariable, "vorlane-shortcut-capture-");
    if (!evidence.folder) {
        report.finishUnmeasured(captureTag, evidence.missingReason());
        co_return;
    }

    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        report.failEarly(captureTag, "the fixture bar could not be built");
        co_return;
    }
    isolateProbeStores(true);
    auto windows = std::make_shared<DragProbeWindowService>();
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = std::string(captureSpaceID);
    spaces->rosterBySpace[std::string(captureSpaceID)] = {};
    auto screen = primaryScreenMetrics(stage.screens.get());
    const bool onscreen = probeAllowsOnscreen(probe.launch);
    if (!onscreen) {
        screen = offscreenProbeMetrics(screen);
    }
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, windows, spaces, std::make_shared<DragProbeAppService>(), [] {},
        [] {});
    if (!bar) {
        report.failEarly(captureTag, "the fixture bar could not be built",
                         probe.output.restoreStores);
        co_return;
    }
    bar->start();
    co_await probePause(*probe.executor, captureStartWait);
    const auto stop = [bar] {
        driving::hideSettingsWindow(*bar);
        bar->stop();
    };
    const auto abort = [&](std::string_view message) {
        report.finishStoppingController(captureTag, false, message, stop);
    };
    const auto snapshot = [&](std::string_view name) {
        const auto png = inspection::settingsWindowPNG(*bar);
        if (!png) {
            return;
        }
        if (const auto written = writeProbeEvidence(*evidence.folder, std::string(name) + ".png",
                                                    std::span<const std::uint8_t>(*png))) {
            report.fact("IMAGE: " + written->string());
        }
    };

    const bool opened = driving::openSettingsWindow(
        *bar, {onscreen, platform::windowSystemOrigin(
                             platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})});
    if (opened) {
        (void)driving::bringSettingsWindowToFront(*bar);
        platform::activateApplication(true);
    }
    co_await probePause(*probe.executor, capturePresentWait);
    const auto front = inspection::settingsWindowFront(*bar);
    if (!front || !front->holdsKeyboard) {
        abort("the Settings window never took the keyboard, so no press reaches its recorder");
        co_return;
    }
    report.precondition("settings-window-holds-the-keyboard");
    (void)driving::focusSettingsSidebar(*bar, driving::SettingsSidebarPart::outline);

    const auto declared = inspection::declaredCommands(*bar);
    snapshot("shortcuts-resting");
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
    const bool pressed = driving::pressKeyInSettingsWindow(*bar, capturedShortcutCombo);
    snapshot("shortcuts-captured");
    co_await probePause(*probe.executor, captureKeymapWait);

    const auto keymap = bar->settingsCoordinator()->liveKeymap();
    const bool capturedFires =
        pressed && keymap.command(capturedShortcutCombo.modifiers, capturedShortcutCombo.keyCode) ==
                       builtin::barSettingsCommand;
    const auto declaredAgain = inspection::declaredCommands(*bar);
    const auto* groupNext = commandOf(declaredAgain, builtin::groupNextCommand);
    const auto groupDefault = groupNext ? KeyCombo::parse(groupNext->defaultCombo) : std::nullopt;
    const bool defaultStillFires =
        groupDefault &&
        keymap.command(groupDefault->modifiers, groupDefault->keyCode) == builtin::groupNextCommand;
    report.criterion("shortcut-capture-captured-combination-fires", capturedFires,
                     "combo=" + capturedShortcutCombo.description() +
                         " pressed=" + truthText(pressed));
    report.criterion("shortcut-capture-shipped-default-still-fires", defaultStillFires,
                     "command=" + builtin::groupNextCommand +
                         " default=" + (groupNext ? groupNext->defaultCombo : "nil"));
    if (!capturedFires || !defaultStillFires) {
        abort(shortcutCaptureKeymapDetail(capturedFires, defaultStillFires));
        co_return;
    }

    const bool cleared = driving::clickShortcutClear(*bar, first);
    snapshot("shortcuts-cleared");
    co_await probePause(*probe.executor, captureKeymapWait);
    report.criterion("shortcut-capture-clear-clicked", cleared);
    const bool untouched = user.configurationUntouched() && user.barStateUntouched() &&
                           launchCopies.configurationUntouched() &&
                           launchCopies.barStateUntouched();
    report.criterion("developer-files-untouched", untouched);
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

std::string shortcutCaptureKeymapDetail(bool capturedFires, bool defaultStillFires) {
    return "capturedFires=" + truthText(capturedFires) +
           " defaultStillFires=" + truthText(defaultStillFires) +
           " through the real configKeymap()";
}

void runShortcutCaptureProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveShortcutCapture, run).detach();
}

} // namespace vorlane::probes
