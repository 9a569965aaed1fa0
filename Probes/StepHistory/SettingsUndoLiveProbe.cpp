#include "Probes/StepHistory/SettingsUndoLiveProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/SettingsStateReadings.h"
#include "Probes/Seam/SettingsWriting.h"
#include "Probes/Seam/StoreDriving.h"
#include "Probes/Seam/StoreReadings.h"
#include "Probes/StepHistory/LiveMaterialEdit.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace vorlane::probes {

namespace {

constexpr auto undoLiveSettleWait = std::chrono::milliseconds(150);
constexpr std::string_view verdictPrefix = "SETTINGS UNDO LIVE PERSISTENCE PROBE: ";

platform::Task<void> driveUndoLive(ProbeRun probe) {
    platform::assertMainThread("SettingsUndoLiveProbe.run");
    ProbeReport report(probe.output);
    const auto bar = probe.bar;
    const bool takesWrites = bar && inspection::takesSettingsWrites(*bar);
    if (!takesWrites) {
        report.endWith(std::string(verdictPrefix) + "FAIL (no running bar to check)", 1);
        co_return;
    }
    const std::string extension = builtin::shortcuts;
    const std::string undoKey = Keymap::configKey(builtin::settingsUndoCommand);
    const std::string freshKey = Keymap::configKey(builtin::settingsRedoCommand);
    const auto read = [&bar, &extension](const std::string& key) {
        return inspection::storedSetting(*bar, extension, key);
    };

    const auto folder = makeProbeScratch("vorlane-undo-probe-");
    if (!folder.folder) {
        report.endWith(std::string(verdictPrefix) + "UNMEASURED (" + folder.failure + ")", 2);
        co_return;
    }
    const auto realLocation = ConfigStore::url();
    const auto realBytes = ConfigStore::read(realLocation);
    const auto scratch = *folder.folder / "config.vorlanepreset";
    ConfigStore::setTestOverrideURL(scratch);

    co_await driving::seedSettingWithoutStep(
        *bar, extension, undoKey, SettingsValue::text(std::string(undoLiveBaselineCombo)));
    const auto baseline = read(undoKey);
    report.criterion("settings-undo-live-baseline-seeded", baseline == undoLiveBaselineCombo,
                     "value=" + nilText(baseline));

    driving::writeSetting(*bar, extension, undoKey, std::string(undoLiveEditCombo));
    co_await probePause(*probe.executor, undoLiveSettleWait);
    const auto edited = read(undoKey);
    report.criterion("settings-undo-live-edit-committed", edited == undoLiveEditCombo,
                     "value=" + nilText(edited));
    const auto afterEdit = ConfigStore::read(scratch);

    driving::stepBack(*bar);
    co_await probePause(*probe.executor, undoLiveSettleWait);
    const auto undone = read(undoKey);
    report.criterion("settings-undo-live-restores-prior-value", undone == baseline,
                     "before=" + nilText(baseline) + " after=" + nilText(undone));
    const auto afterUndo = ConfigStore::read(scratch);
    report.criterion("settings-undo-live-writes-no-file", afterUndo == afterEdit);

    driving::stepForward(*bar);
    co_await probePause(*probe.executor, undoLiveSettleWait);
    const auto redone = read(undoKey);
    report.criterion("settings-redo-live-restores-undone-value", redone == undoLiveEditCombo,
                     "value=" + nilText(redone));
    report.criterion("settings-redo-live-writes-no-file", ConfigStore::read(scratch) == afterUndo);

    driving::stepBack(*bar);
    co_await probePause(*probe.executor, undoLiveSettleWait);

    if (const auto held = read(freshKey)) {
        report.skipped(undoLiveFreshKeyCriterion,
                       "the redo key already held a value: value=" + nilText(held));
    } else {
        driving::writeSetting(*bar, extension, freshKey, std::string(undoLiveFreshKeyCombo));
        co_await probePause(*probe.executor, undoLiveSettleWait);
        driving::stepBack(*bar);
        co_await probePause(*probe.executor, undoLiveSettleWait);
        const auto afterFreshUndo = read(freshKey);
        report.criterion(undoLiveFreshKeyCriterion, freshKeyUndoLeavesItUnset(afterFreshUndo),
                         "value=" + nilText(afterFreshUndo));
    }

    report.criterion("settings-undo-live-real-config-untouched",
                     ConfigStore::read(realLocation) == realBytes);
    std::error_code ignored;
    std::filesystem::remove_all(*folder.folder, ignored);
    if (report.passed()) {
        report.endWith(std::string(verdictPrefix) + "OK", 0);
    } else {
        report.endWith(std::string(verdictPrefix) + "FAIL (" + joinedTexts(report.failures()) + ")",
                       1);
    }
}

} // namespace

bool freshKeyUndoLeavesItUnset(const std::optional<std::string>& afterUndo) {
    return !afterUndo.has_value();
}

void runSettingsUndoLiveProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveUndoLive, probe).detach();
}

} // namespace vorlane::probes
