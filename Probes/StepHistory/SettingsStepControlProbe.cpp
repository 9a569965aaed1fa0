// The settings step control probe's run: its fixture bar and window, the order of its steps with
// every wait, and its failure exits. The judgements are in SettingsStepProbeCriteria.
#include "Probes/StepHistory/SettingsStepControlProbe.h"
#include "Probes/Kit/UserStoreFiles.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Settings/BarStepEntries.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/ProbeStoreIsolation.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/StepCommandProbeKit.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ShellDriving.h"
#include "Probes/StepHistory/SettingsStepPlacementProbeCriteria.h"
#include "Probes/StepHistory/SettingsStepProbeCriteria.h"
#include "Probes/StepHistory/SettingsStepSpeechProbeCriteria.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

namespace settings_step {

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr auto stepControlSettleWait = milliseconds(300);
constexpr auto stepControlWriteWait = milliseconds(700);
constexpr std::string_view okLine =
    "OK SETTINGS-STEP the visible pair and the key pair enter one mechanism, continue one "
    "history, and say what is true of it at every moment";

const std::string& subjectKey() {
    static const std::string key = "combo." + builtin::barSettingsCommand;
    return key;
}

// The user's own files and retained versions, where the launch found them, read before anything
// of the run and only ever read.
struct DeveloperData {
    fs::path configLocation;
    Bytes config;
    fs::path stateLocation;
    Bytes state;
    fs::path historyFolder;
    std::size_t historyCount = 0;
};

Bytes configBytes(const fs::path& path) {
    try {
        return ConfigStore::read(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The index as it is on disk, without the rebuild a load would write.
std::size_t retainedVersionCount(const fs::path& folder) {
    try {
        const auto index = HistoryStore::readIndexFile(folder);
        return index ? index->entries.size() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

DeveloperData readDeveloperData() {
    DeveloperData data;
    data.configLocation =
        storeLocationBeforeIsolation("config.vorlanepreset").value_or(ConfigStore::url());
    data.stateLocation =
        storeLocationBeforeIsolation(BarStateStore::fileName).value_or(BarStateStore::url());
    data.historyFolder = storeLocationBeforeIsolation(HistoryStore::folderName)
                             .value_or(HistoryStore::defaultDirectory());
    data.config = configBytes(data.configLocation);
    data.state = readProbeFile(data.stateLocation);
    data.historyCount = retainedVersionCount(data.historyFolder);
    return data;
}

Text storedSubject(const BarController& bar) {
    return inspection::storedSetting(bar, builtin::shortcuts, subjectKey());
}

// Hands a key-down of the combination to the bar's keymap, as the settings window does with a
// press it leaves untaken, then waits.
platform::Task<void> pressKeyCombo(platform::Executor* executor, std::shared_ptr<BarController> bar,
                                   KeyCombo combo) {
    platform::Event press;
    press.type = platform::EventType::keyDown;
    press.modifierFlags = combo.modifiers;
    press.keyCode = combo.keyCode;
    press.timestamp =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    (void)driving::pressKeymapKey(*bar, press);
    co_await probePause(*executor, stepControlSettleWait);
}

std::vector<AccessoryReading>
accessoryReadings(const std::optional<inspection::SettingsStepHeaderPlacementReading>& placement) {
    std::vector<AccessoryReading> readings;
    if (placement) {
        for (const auto& accessory : placement->accessories) {
            readings.push_back({accessory.typeName, accessory.slot, accessory.isStepHeader});
        }
    }
    return readings;
}

// One step button of the open window's header as a person meets it now.
struct StepButtonNow {
    bool enabled = false;
    std::string spokenName;
};
StepButtonNow stepButtonNow(const BarController& bar, bool back) {
    const auto window = inspection::settingsWindow(bar);
    if (!window) {
        return {};
    }
    const auto& button = back ? window->stepBack : window->stepForward;
    return {button.enabled, button.spokenName};
}

std::string stepCaption(const BarController& bar, bool back) {
    const auto window = inspection::settingsWindow(bar);
    return window ? (back ? window->stepBack.target : window->stepForward.target) : std::string();
}

platform::Task<void> driveStepControl(ProbeRun probe) {
    platform::assertMainThread("SettingsStepControlProbe.run");
    ProbeReport report(probe.output);
    platform::Executor* executor = probe.executor;
    const std::string tag(settingsStepTag);

    // 1. The user's own data, before the fixture's isolation.
    const DeveloperData developer = readDeveloperData();

    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        report.failEarly(tag, "the fixture bar could not be built");
        co_return;
    }

    // 2. Isolation; the retained versions go beside the scratch configuration.
    isolateProbeStores(true);
    const fs::path scratchConfig = ConfigStore::url();
    HistoryStore::setTestOverrideDirectoryURL(scratchConfig.parent_path() /
                                              HistoryStore::folderName);

    // 3. The fixture bar: one window on one Space.
    WindowInfo shown;
    shown.identity = ItemIdentity{"window:app.vorlane.probe.step:1"};
    shown.ownerBundleID = "app.vorlane.probe.step";
    shown.title = "Probe";
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!probeAllowsOnscreen(probe.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    const auto windows = probeWindowsOf({shown});
    const auto spaces = probeSpaceOf("probe.space.settings-step", {shown});
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, windows, spaces, std::make_shared<DragProbeAppService>(), [] {},
        [] {});
    // The settings undo steps read as values: none on a bar without the program's own settings
    // coordinator, which this check is about.
    const bool takesWrites = bar && inspection::takesSettingsWrites(*bar);
    if (!bar || !takesWrites || !inspection::settingsSteps(*bar)) {
        report.failEarly(tag, "the fixture bar could not be built", [&bar] {
            if (bar) {
                driving::stopBar(*bar);
            }
            // The history's redirection goes back with the stores'.
            clearProbeStoreOverrides();
        });
        co_return;
    }
    driving::startBar(*bar);
    co_await probePause(*executor, stepControlSettleWait);

    // 4. The settings window over the bar's settings, as the program opens its own.
    const auto cleanUp = [&] {
        // The history's redirection goes back with the stores', never to none.
        tearDownStepCommandProbe([&bar] { driving::hideSettingsWindow(*bar); },
                                 [&bar] { driving::stopBar(*bar); });
    };
    const auto failExit = [&](std::string_view message) {
        report.failEarly(tag, message, cleanUp);
    };

    // 5. Shown far off every screen, not activated.
    if (!driving::openSettingsWindow(
            *bar, {false, platform::windowSystemOrigin(
                              platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})})) {
        failExit("the settings controller built no window");
        co_return;
    }
    co_await probePause(*executor, stepControlSettleWait);

    const auto backNow = [&bar] { return stepButtonNow(*bar, true); };
    const auto forwardNow = [&bar] { return stepButtonNow(*bar, false); };
    const auto backCaption = [&bar] { return stepCaption(*bar, true); };
    const auto forwardCaption = [&bar] { return stepCaption(*bar, false); };
    const auto judge = [&report](std::string_view name, const Judgement& judgement) {
        report.criterion(name, judgement.passed, judgement.detail);
    };

    // 6. Opening criteria.
    judge("ac5-opens-with-nothing-to-step-back",
          opensWithNothingToStepBack(backCaption(), forwardCaption(), backNow().enabled,
                                     forwardNow().enabled));
    const auto placement = inspection::settingsStepHeaderPlacement(*bar);
    const auto accessories = accessoryReadings(placement);
    judge("the-header-controls-are-a-right-aligned-titlebar-accessory",
          headerIsRightAlignedAccessory(accessories));
    judge(
        "the-content-view-controller-is-the-split-view-with-no-wrapper",
        contentIsTheSplitView(placement ? std::optional(placement->contentTypeName) : std::nullopt,
                              placement && placement->contentIsSplit));
    {
        const auto visibility = BarStepEntryVisibility::resolved(
            inspection::storedSetting(*bar, builtin::host,
                                      std::string(BarStepEntryVisibility::showBackConfigKey)),
            inspection::storedSetting(*bar, builtin::host,
                                      std::string(BarStepEntryVisibility::showForwardConfigKey)));
        constexpr std::string_view unconditional =
            "the-header-controls-are-unconditional-on-bar-step-entry-visibility";
        if (visibility.showsAny()) {
            // The user's own configuration shows a bar step entry: the header's independence of
            // that setting needs a configuration that shows none.
            report.unmeasured(unconditional,
                              "the user's configuration shows a bar step entry, so there is no "
                              "hidden-entries state to judge the header against");
        } else {
            judge(unconditional, headerIsUnconditional(false, accessories));
        }
    }
    const std::string openingBack = backNow().spokenName;
    const std::string openingForward = forwardNow().spokenName;

    // 7. Subjects.
    const auto installable = inspection::liveKeymap(*bar).installable();
    const auto bindingOf = [&installable](const std::string& id) -> std::optional<KeyCombo> {
        const auto found = installable.find(id);
        return found == installable.end() ? std::nullopt : std::optional<KeyCombo>(found->second);
    };
    const auto subjectCombo = bindingOf(builtin::barSettingsCommand);
    const auto undoCombo = bindingOf(builtin::settingsUndoCommand);
    const auto redoCombo = bindingOf(builtin::settingsRedoCommand);
    if (!subjectCombo || !undoCombo || !redoCombo) {
        failExit("one of the three commands has no binding in force, so the mixed-reach legs have "
                 "no subject");
        co_return;
    }

    // 8. Seed, without a step: stored, and the running bar brought in line with it.
    co_await driving::seedSettingWithoutStep(*bar, builtin::shortcuts, subjectKey(),
                                             SettingsValue::text(subjectCombo->description()));
    const Text before = storedSubject(*bar);

    // 9. One recorded step.
    const auto free = freeKeyCombos(inspection::liveKeymap(*bar), subjectCombo->modifiers, 1);
    if (free.empty()) {
        failExit("every combination in the vocabulary is claimed, so there is nothing free to "
                 "change the subject to");
        co_return;
    }
    const std::string stepped = free.front().description();
    driving::writeSetting(*bar, builtin::shortcuts, subjectKey(), stepped);
    co_await probePause(*executor, stepControlWriteWait);

    // 10.
    judge("ac5-follows-the-live-stack",
          followsTheLiveStack(backCaption(), forwardCaption(), backNow().enabled,
                              forwardNow().enabled));
    const Bytes scratchBefore = readProbeFile(scratchConfig);

    // 11. Click back.
    (void)driving::clickSettingsStepButton(*bar, driving::SettingsStepButton::back);
    co_await probePause(*executor, stepControlSettleWait);
    judge("ac2-control-steps-back", controlStepsBack(storedSubject(*bar), before));
    judge("ac2-the-step-writes-nothing-to-disk",
          stepWritesNothingToDisk(scratchBefore, readProbeFile(scratchConfig)));

    // 12. Click forward.
    (void)driving::clickSettingsStepButton(*bar, driving::SettingsStepButton::forward);
    co_await probePause(*executor, stepControlSettleWait);
    judge("ac4-control-steps-forward", controlStepsForward(storedSubject(*bar), stepped));

    // 13. Click back, then the way-forward key.
    (void)driving::clickSettingsStepButton(*bar, driving::SettingsStepButton::back);
    co_await probePause(*executor, stepControlSettleWait);
    const Text afterClick = storedSubject(*bar);
    co_await pressKeyCombo(executor, bar, *redoCombo);
    judge("ac6-a-click-back-is-visible-to-the-key-forward",
          clickBackVisibleToKeyForward(afterClick, before, storedSubject(*bar), stepped));

    // 14. The way-back key, then a click forward.
    co_await pressKeyCombo(executor, bar, *undoCombo);
    const Text afterKey = storedSubject(*bar);
    (void)driving::clickSettingsStepButton(*bar, driving::SettingsStepButton::forward);
    co_await probePause(*executor, stepControlSettleWait);
    judge("ac6-a-key-back-is-visible-to-the-click-forward",
          keyBackVisibleToClickForward(afterKey, before, storedSubject(*bar), stepped));
    {
        const auto steps = inspection::settingsSteps(*bar);
        judge("ac6-one-stack-answers-both-reaches",
              oneStackAnswersBoth(steps && !steps->back.empty(), backNow().enabled,
                                  steps && !steps->forward.empty(), forwardNow().enabled));
    }

    // 15. A burst of four writes in one turn.
    const Text burstBefore = storedSubject(*bar);
    const auto burst = freeKeyCombos(inspection::liveKeymap(*bar), subjectCombo->modifiers, 4);
    if (burst.size() < 4) {
        failExit("not enough free combinations to drive a burst");
        co_return;
    }
    std::vector<std::string> ticks;
    for (const auto& combo : burst) {
        ticks.push_back(combo.description());
    }
    for (const auto& tick : ticks) {
        driving::writeSetting(*bar, builtin::shortcuts, subjectKey(), tick);
    }
    co_await probePause(*executor, stepControlWriteWait);
    const Text settled = storedSubject(*bar);
    (void)driving::clickSettingsStepButton(*bar, driving::SettingsStepButton::back);
    co_await probePause(*executor, stepControlSettleWait);
    {
        const Text now = storedSubject(*bar);
        judge("ac3-one-gesture-steps-back-as-one",
              burstStepsBackAsOne(settled, ticks.back(), now, burstBefore));
        judge("ac3-one-tick-does-not-step-back-on-its-own",
              noTickStepsBackOnItsOwn(now, {ticks[0], ticks[1], ticks[2]}));
    }

    // 16. Speech and keyboard.
    judge("ac8-speaks-that-it-is-unavailable", speaksUnavailable(openingBack, openingForward));
    {
        const auto backRead = backNow();
        const auto forwardRead = forwardNow();
        judge("ac8-speaks-that-it-is-available",
              speaksAvailable(backRead.spokenName, forwardRead.spokenName, backRead.enabled,
                              forwardRead.enabled));
        const auto keyboard = inspection::settingsStepHeaderKeyboard(*bar);
        judge("ac8-speaks-the-key-in-force",
              speaksTheKeyInForce(keyboard ? keyboard->stepBackSpokenHelp : std::nullopt,
                                  keyboard ? keyboard->stepForwardSpokenHelp : std::nullopt,
                                  undoCombo->displayName(), redoCombo->displayName()));
        judge("the-header-controls-sit-outside-the-content-key-view-chain",
              outsideTheContentChain(keyboard && keyboard->stepBackInContentChain,
                                     keyboard && keyboard->stepForwardInContentChain,
                                     keyboard ? keyboard->contentChainLength : 0,
                                     keyboard && keyboard->fullKeyboardAccess));
        judge("the-header-controls-carry-their-own-closed-key-view-loop",
              ownClosedLoop(keyboard && keyboard->stepBackLeadsToStepForward,
                            keyboard && keyboard->stepForwardLeadsToStepBack));
        judge("ac7-the-focused-control-shows-a-focus-indicator",
              showsAFocusIndicator(keyboard ? keyboard->stepBackFocusRing : 0,
                                   keyboard ? keyboard->stepForwardFocusRing : 0));
    }
    const bool made = driving::focusSettingsStepBack(*bar);
    const auto focused = inspection::settingsStepHeaderKeyboard(*bar);
    const bool backIsFirst = focused && focused->stepBackFocused;
    judge("ac7-focus-lands-on-the-way-back",
          focusLandsOnTheWayBack(made, focused ? focused->focusedTypeName : std::nullopt,
                                 backIsFirst));
    const Text keyboardBefore = storedSubject(*bar);
    if (backIsFirst && driving::strokeKeyInSettingsWindow(*bar, KeyCombo(0, spaceKeyCode), " ")) {
        co_await probePause(*executor, stepControlSettleWait);
    }
    judge("ac7-the-focused-control-is-taken-from-the-keyboard",
          takenFromTheKeyboard(backIsFirst, keyboardBefore, storedSubject(*bar)));

    // 17. The way back rebound.
    const auto rebinding = freeKeyCombos(
        inspection::liveKeymap(*bar), platform::modifier::control | platform::modifier::shift, 1);
    if (rebinding.empty()) {
        failExit("no free combination to rebind the way back to");
        co_return;
    }
    const std::string undoKey = "combo." + builtin::settingsUndoCommand;
    const std::string redoKey = "combo." + builtin::settingsRedoCommand;
    driving::writeSetting(*bar, builtin::shortcuts, undoKey, rebinding.front().description());
    co_await probePause(*executor, stepControlWriteWait);
    driving::updateSettingsStepHeader(*bar);
    judge("ac9-an-override-changes-what-the-user-reads",
          overrideChangesWhatTheUserReads(backCaption(), rebinding.front().displayName()));

    // 18. The way forward bound to the same combination.
    driving::writeSetting(*bar, builtin::shortcuts, redoKey, rebinding.front().description());
    co_await probePause(*executor, stepControlWriteWait);
    driving::updateSettingsStepHeader(*bar);
    judge("ac9-a-contested-combination-reads-as-having-none",
          contestedReadsAsNone(inspection::liveKeymap(*bar).collidingIDs(),
                               builtin::settingsUndoCommand, builtin::settingsRedoCommand,
                               backCaption(), forwardCaption()));

    // 19. Both cleared.
    driving::writeSetting(*bar, builtin::shortcuts, undoKey, "");
    driving::writeSetting(*bar, builtin::shortcuts, redoKey, "");
    co_await probePause(*executor, stepControlWriteWait);
    driving::updateSettingsStepHeader(*bar);
    judge("ac9-a-cleared-binding-reads-as-having-none",
          clearedReadsAsNone(backCaption(), forwardCaption()));

    // 20. The user's own data, read where the launch found it.
    judge("developer-files-untouched",
          developerFilesUntouched(developer.config, configBytes(developer.configLocation),
                                  developer.state, readProbeFile(developer.stateLocation)));
    judge("developer-retained-history-untouched",
          developerHistoryUntouched(developer.historyCount,
                                    retainedVersionCount(developer.historyFolder)));

    // 21.
    cleanUp();
    if (report.passed()) {
        report.endWith(okLine, 0);
    } else {
        report.endWith("FAIL " + tag + " " + report.verdictDetail(), 1);
    }
}

} // namespace

} // namespace settings_step

void runSettingsStepControlProbe(const ProbeRun& run) {
    using namespace settings_step;
    platform::spawn(*run.executor, &driveStepControl, run).detach();
}

} // namespace vorlane::probes
