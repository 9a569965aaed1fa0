// The preset apply generation race probe.
#include "Probes/Versions/PresetApplyGenerationProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>
#include <exception>

namespace vorlane::probes {

namespace {

// Room for the winner's apply task and its coalesced save to finish.
constexpr auto raceWait = std::chrono::milliseconds(1000);
constexpr std::string_view discardCriterion = "preset-apply-generation-loser-discarded";
constexpr std::string_view persistedCriterion = "preset-apply-generation-winner-persisted";

RaceChrome raceChromeOf(const ChromeConfig& chrome) {
    return RaceChrome{chrome.itemSize, chrome.autoHide};
}

std::optional<RaceChrome> liveChrome(const BarController& bar) {
    const auto chrome = inspection::liveChrome(bar);
    return chrome ? std::optional(raceChromeOf(*chrome)) : std::nullopt;
}

// The chrome of the configuration stored now; none when it cannot be read or imported.
std::optional<RaceChrome> storedChrome() {
    const auto bytes = ConfigStore::read(ConfigStore::url());
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return raceChromeOf(
            PresetEnvelopeIO::importPreset(*bytes, BundledPalette{}).snapshot.chrome);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

PresetEnvelope withChrome(PresetEnvelope envelope, const RaceChrome& chrome) {
    envelope.config.chrome.itemSize = chrome.itemSize;
    envelope.config.chrome.autoHide = chrome.autoHide;
    return envelope;
}

FollowUpCounts countsOf(const BarController& bar) {
    const auto counts = inspection::presetApplies(bar).value_or(inspection::PresetApplyCounts{});
    return FollowUpCounts{counts.applied, counts.skippedAsStale};
}

platform::Task<void> driveApplyGeneration(ProbeRun probe) {
    platform::assertMainThread("PresetApplyGenerationProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(presetApplyGenerationTag);
    auto windows = std::make_shared<DragProbeWindowService>();
    auto spaces = emptyProbeSpace("probe.space.applygen");
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    const auto snapshot = bar ? inspection::liveConfiguration(*bar) : std::nullopt;
    if (!bar || !snapshot) {
        report.failEarly(tag, "the fixture bar or its preset coordinator could not be built",
                         probeBarStopper(bar));
        co_return;
    }
    const PresetEnvelope& live = *snapshot;
    const PresetEnvelope loser = withChrome(live, raceLoser);
    const PresetEnvelope winner = withChrome(live, raceWinner);
    const bool persistenceMeasured = persistenceMeasurable(storedChrome());
    const FollowUpCounts before = countsOf(*bar);

    platform::debugLog("PRESET-APPLY-GENERATION-RACE: dispatching loser then winner");
    // One turn: both apply tasks exist before either runs.
    driving::applyConfiguration(*bar, loser, true);
    driving::applyConfiguration(*bar, winner, true);
    co_await probePause(*probe.executor, raceWait);

    const auto liveNow = liveChrome(*bar);
    const RaceChrome liveReading = liveNow.value_or(RaceChrome{});
    const auto stored = storedChrome();
    const auto discard = loserDiscarded(before, countsOf(*bar));
    report.criterion(discardCriterion, discard.discarded, discard.detail);
    if (!persistenceMeasured) {
        report.unmeasured(persistedCriterion,
                          "the stored configuration already held the winner's values before "
                          "the dispatch");
    }
    const bool passed =
        liveNow && discard.discarded && raceConverged(liveReading, stored, persistenceMeasured);
    report.finishStoppingController(tag, passed, raceDetail(liveReading, stored),
                                    probeBarStopper(bar));
}

} // namespace

bool holdsWinner(const RaceChrome& chrome) {
    return chrome == raceWinner;
}

bool persistenceMeasurable(const std::optional<RaceChrome>& storedBeforeDispatch) {
    return !(storedBeforeDispatch && holdsWinner(*storedBeforeDispatch));
}

bool raceConverged(const RaceChrome& live, const std::optional<RaceChrome>& stored,
                   bool persistenceMeasured) {
    if (!holdsWinner(live)) {
        return false;
    }
    return !persistenceMeasured || (stored && holdsWinner(*stored));
}

std::string raceDetail(const RaceChrome& live, const std::optional<RaceChrome>& stored) {
    return "liveItemSize=" + platform::formatDouble(live.itemSize) +
           " liveAutoHide=" + truthText(live.autoHide) + " persistedItemSize=" +
           (stored ? platform::formatDouble(stored->itemSize) : std::string("nil")) +
           " persistedAutoHide=" + (stored ? truthText(stored->autoHide) : std::string("nil")) +
           " (convergence sanity only -- see header comment for the log-based discard check)";
}

DiscardReading loserDiscarded(const FollowUpCounts& before, const FollowUpCounts& after) {
    const std::int64_t applied = after.applied - before.applied;
    const std::int64_t stale = after.skippedAsStale - before.skippedAsStale;
    return DiscardReading{applied == 1 && stale == 1,
                          "applied=" + std::to_string(applied) +
                              " skippedAsStale=" + std::to_string(stale)};
}

void runPresetApplyGenerationProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveApplyGeneration, run).detach();
}

} // namespace vorlane::probes
