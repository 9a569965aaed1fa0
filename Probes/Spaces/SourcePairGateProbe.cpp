// The source pair enable gate check.
#include "Probes/Spaces/SourcePairGateProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/SettingsWindowPort.h"
#include "Probes/Seam/SettingsWriting.h"
#include "Probes/Seam/StoreDriving.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Controller/SettingsBarPort.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace SourcePairGateChecks {

namespace {

// Checks that an extension switched off by hand stays off while other settings select it again,
// and comes back once it is switched on. driveSourcePairGate brings the grouped source up on a
// fixture bar, disables it, then toggles grouping, loads a preset and enables it again. After each
// step it stores liveness, status or both in one Reading, which passed judges and line prints. The
// order matters, because each reading describes the state its step has just left.
bool isActive(const std::optional<ActivationStatus>& status) {
    return status && status->is<ActivationStatus::Active>();
}

} // namespace

// Writes a present status as "Optional(...)" around its description and an absent one as "nil", so
// the two cannot be confused in the line.
std::string statusText(const std::optional<ActivationStatus>& status) {
    return status ? "Optional(" + status->description() + ")" : std::string("nil");
}

// An absent status counts as not active, so it meets the three disabled conditions but fails the
// last one. Liveness and status are separate readings and both must agree: an extension that is
// live while its status says otherwise fails.
bool passed(const Reading& reading) {
    return !isActive(reading.disabledStatus) && !reading.liveAfterToggle &&
           !isActive(reading.statusAfterToggle) && !reading.liveAfterPreset &&
           !isActive(reading.statusAfterPreset) && reading.liveAfterEnable &&
           reading.stillRecordedAsRow && isActive(reading.statusAfterEnable);
}

// The first space must stay the one right after the tag's colon, because the driver cuts the line
// there to get the readings alone.
std::string line(const Reading& reading) {
    return "SOURCE-PAIR-GATE: disabledStatus=" + statusText(reading.disabledStatus) +
           " statusAfterToggle=" + statusText(reading.statusAfterToggle) +
           " liveAfterToggle=" + truthText(reading.liveAfterToggle) +
           " statusAfterPreset=" + statusText(reading.statusAfterPreset) +
           " liveAfterPreset=" + truthText(reading.liveAfterPreset) +
           " stillRecordedAsRow=" + truthText(reading.stillRecordedAsRow) +
           " statusAfterEnable=" + statusText(reading.statusAfterEnable) +
           " liveAfterEnable=" + truthText(reading.liveAfterEnable);
}

} // namespace SourcePairGateChecks

namespace {

using namespace std::chrono_literals;

// The shipped preset the settings window offers first: a dock-like bar that groups windows.
constexpr int dockPresetIndex = 0;

// Given with the verdict whether the check passes or not; the readings line shows which condition
// failed.
constexpr std::string_view verdictDetail =
    "a persisted disable on the config-selected half survives a grouping toggle and a preset "
    "load, and re-enabling it through the inventory reactivates it live";

// Takes the run by value, since the task goes on after the function that spawned it has returned.
platform::Task<void> driveSourcePairGate(ProbeRun run) {
    platform::assertMainThread("SourcePairGateProbe.run");
    ProbeReport report(run.output);
    const std::string tag(sourcePairGateTag);
    const std::string& grouped = builtin::grouping;
    auto bar =
        co_await makeProbeBarController(probeWindowsOf({}), emptyProbeSpace("probe.space"), false);
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    driving::setGrouping(*bar, true);
    // Gives the bar time to act on the setting before it is read; the later grouping and preset
    // changes are followed by pauses for the same reason.
    co_await probePause(*run.executor, 300ms);
    // The source has to be live to begin with. If it never came up, the later "not live" readings
    // would hold without the disable having done anything.
    if (!inspection::groupsWindowsByApplication(*bar) ||
        !inspection::extensionLive(*bar, grouped)) {
        report.failEarly(tag, "could not select the grouped source live", probeBarStopper(bar));
        co_return;
    }
    report.precondition("grouped-source-live", grouped);
    const auto page = driving::settingsWindowExtensions(*bar);
    SourcePairGateChecks::Reading reading;
    // Switched off on the Extensions page, as a person switches it off.
    page->setExtensionEnabled(false, grouped);
    reading.disabledStatus = inspection::extensionStatus(*bar, grouped);
    const auto record = inspection::extensionEnabledRecord(*bar, grouped);
    // True only for a record that exists and says false. Otherwise the precondition line is left
    // out and the check carries on.
    if (record == false) {
        report.precondition("disable-recorded", "vorlane.ext.enabled." + grouped + "=false");
    }
    // Grouping is still on at this point, so it goes off first; turning it on again then selects
    // the disabled source afresh.
    driving::setGrouping(*bar, false);
    co_await probePause(*run.executor, 300ms);
    driving::setGrouping(*bar, true);
    co_await probePause(*run.executor, 300ms);
    reading.liveAfterToggle = inspection::extensionLive(*bar, grouped);
    reading.statusAfterToggle = inspection::extensionStatus(*bar, grouped);
    (void)driving::applyShippedPreset(*bar, dockPresetIndex, false);
    // With the next pause this gives the preset 600 ms, twice what a grouping change gets.
    co_await probePause(*run.executor, 300ms);
    co_await probePause(*run.executor, 300ms);
    reading.liveAfterPreset = inspection::extensionLive(*bar, grouped);
    reading.statusAfterPreset = inspection::extensionStatus(*bar, grouped);
    // Read while the extension is still disabled: it must remain listed among the installed ones,
    // or a person would have no row to switch it on from.
    const auto rows = page->installedExtensions();
    reading.stillRecordedAsRow = std::any_of(
        rows.begin(), rows.end(), [&](const InstalledExtension& row) { return row.id == grouped; });
    // No pause follows, so the extension has to be live and active by the time this call returns.
    page->setExtensionEnabled(true, grouped);
    reading.liveAfterEnable = inspection::extensionLive(*bar, grouped);
    reading.statusAfterEnable = inspection::extensionStatus(*bar, grouped);
    const bool passed = SourcePairGateChecks::passed(reading);
    const std::string readings = SourcePairGateChecks::line(reading);
    report.fact(readings);
    // Drops the leading "SOURCE-PAIR-GATE:", whose 17 characters put the first space at index 17,
    // so the text starts at index 18 with "disabledStatus=". The criterion is given the tag
    // separately.
    report.criterion(tag, passed, readings.substr(readings.find(' ') + 1));
    report.finishStoppingController(tag, passed, verdictDetail, probeBarStopper(bar));
}

} // namespace

void runSourcePairEnableGateProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveSourcePairGate, run).detach();
}

} // namespace vorlane::probes
