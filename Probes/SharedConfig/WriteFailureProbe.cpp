// The write failure check.
#include "Probes/SharedConfig/WriteFailureProbe.h"
#include "Probes/SharedConfig/LoadStepReadings.h"

#include "Hosting/History/HistoryStore.h"
#include "Hosting/SharedConfiguration/SharedConfigLoadCommand.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/NoticeRowsImage.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/SharedConfig/SharedConfigBarReadings.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedConfigLoadText.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace writefailure {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Drives a bar built on scratch stores through four steps: one load with no write refused, then a
// refused version write, a refused version removal and a refused save of the configuration. setUp
// fills one Run, which the steps share by reference, and they run in a fixed order because each
// takes its baseline from the look the step before left. A step arms a refusal, acts on the bar,
// pauses, then compares what is on disk with what the bar reports. A failure that did not really
// happen on disk is recorded as unmeasured, not as a missing report.
constexpr std::string_view writeFailureTag = "WRITE-FAILURE";
constexpr std::string_view writeFailureName = "write-failure";
constexpr std::string_view writeFailureImageVariable = "VORLANE_PROBE_IMAGE_DIR";
// The settings writes, the loads' applies, their versions and the step commands land on later
// turns of the loop, each within well under this.
constexpr auto writeFailureWait = 900ms;
// The chrome values the fixture file moves, with their targets.
constexpr std::pair<std::string_view, std::string_view> writeFailureTargets[] = {
    {"icon-size", "44"}, {"end-pad", "7"}, {"cross-pad", "9"}, {"corner-roundness", "35"}};

// Every refusal the run arms, taken back on every way out.
class StagedRefusals {
public:
    // Copying is deleted because a copy's destructor would lift refusals the original still relies
    // on. It also makes Run uncopyable, so the steps take it by reference.
    StagedRefusals() = default;
    StagedRefusals(const StagedRefusals&) = delete;
    StagedRefusals& operator=(const StagedRefusals&) = delete;
    // Covers the ways out that never reach an explicit allowAll. After an explicit one the list is
    // empty and this does nothing.
    ~StagedRefusals() { allowAll(); }

    void refuse(platform::StorageAct act, const fs::path& place) {
        platform::refuseStorage(act, place);
        armed_.emplace_back(act, place);
    }
    void allow(platform::StorageAct act, const fs::path& place) {
        platform::allowStorage(act, place);
        // Forgets the entry as well, so a later allowAll does not lift it a second time. Act and
        // place must both match what was armed.
        std::erase_if(
            armed_, [&](const auto& entry) { return entry.first == act && entry.second == place; });
    }
    void allowAll() {
        for (const auto& [act, place] : armed_) {
            platform::allowStorage(act, place);
        }
        armed_.clear();
    }

private:
    std::vector<std::pair<platform::StorageAct, fs::path>> armed_;
};

// What the steps share. It lives in the frame of driveWriteFailure, which awaits each step, so the
// references they hold stay valid. It is initialised by position there, so a new or moved member
// needs that list changed too.
struct Run {
    ProbeRun probe;
    ProbeReport report;
    SharedConfigScratch scratch;
    std::shared_ptr<BarController> bar;
    // Gives the ledger of modals when called; a step reads it before and after its act and
    // compares the two.
    std::function<std::vector<std::string>()> modals;
    // The chrome values that really differ from their targets. Not empty once setUp has returned
    // true, which writeFirstMove relies on.
    std::vector<loadstep::PlannedMove> moves;
    std::optional<fs::path> imageFolder;
    fs::path history;
    fs::path configuration;
    fs::path different;
    // Declared last, so destroyed first: the refusals are lifted while the bar and the scratch
    // paths still exist.
    StagedRefusals refusals;
};

platform::Task<void> pause(Run& run) {
    co_await probePause(*run.probe.executor, writeFailureWait);
}

// Reads the failures the bar holds now, so a caller must pause after its act or it sees the state
// from before.
std::set<StoreWriteFailure> failuresNow(const Run& run) {
    return inspection::statusNotices(*run.bar).writeFailures;
}

std::string failuresText(const Run& run) {
    return "failures=" + joinedTexts(writeFailureNames(failuresNow(run)));
}

// Renders the bar's failure set through the notice text, with other notice sources left out; it
// does not read the menu itself.
std::string noticesText(const Run& run) {
    return joinedTexts(writeFailureNoticeLines(failuresNow(run)), " | ");
}

// Loads the index through a new store object instead of asking the bar, so the answer is what was
// stored and not what the bar believes.
std::vector<HistoryEntry> versionsNow() {
    return HistoryStore().loadIndex().entries;
}

// Empty both when the bar shows no step presentation and when the presentation names no step back.
std::optional<std::string> stepBackNameNow(const Run& run) {
    const auto shown = inspection::barStepPresentation(*run.bar);
    return shown ? shown->stepBackName : std::nullopt;
}

// Loads the file setUp saved and accepts what the review offers against the bar's present parts.
// The result is known at once but the values land later, so callers pause before reading them. The
// callback holds its own share of the bar.
PresetActionResult loadTheFixture(const Run& run) {
    const auto bar = run.bar;
    return driving::loadConfigurationFile(
        *bar, run.different,
        [bar](const SharedConfigImportReview& review) -> std::optional<SharedConfigPartSelection> {
            return review.offer(partsNow(*bar));
        });
}

platform::Task<void> takeStepBack(Run& run) {
    driving::stepBack(*run.bar);
    co_await pause(run);
}

// Moves one setting to its target, or back to the value it had at the start. With icon-size stored
// as 48, true writes 44 and false writes 48.
void writeFirstMove(const Run& run, bool target) {
    const auto& move = run.moves.front();
    driving::writeSetting(*run.bar, move.field.extensionID, move.field.key,
                          target ? move.target : move.current);
}

bool imported(const PresetActionResult& result) {
    return std::holds_alternative<PresetImported>(result);
}

// Ends a run that cannot measure: every refusal taken back, the bar stopped, the stores put back.
void endUnmeasured(Run& run, const std::string& reason) {
    // Lifted before the bar is stopped, so stopping it does not run into a staged failure.
    run.refusals.allowAll();
    run.report.unmeasured(writeFailureName, reason);
    removeScratchDefaults(run.scratch);
    if (run.bar) {
        run.report.finishStoppingController(writeFailureTag, true, reason,
                                            probeBarStopper(run.bar));
    } else {
        // With no bar there is no stopper to hand the ending to, so the store overrides are
        // cleared here.
        clearProbeStoreOverrides();
        run.report.finishUnmeasured(writeFailureTag, reason);
    }
}

// Returns false only after the report has been finished, so the caller just returns. Until the
// scratch folder exists there is nothing to put back and the report is finished directly; later
// failures go through endUnmeasured.
platform::Task<bool> setUp(Run& run) {
    // Evidence must never land among the files a store reads: refused before anything is made.
    if (run.probe.launch.has(writeFailureImageVariable)) {
        const auto images = probeImageFolder(run.probe.launch, "vorlane-probe-writefail-images-");
        if (!images.folder) {
            run.report.finishUnmeasured(writeFailureTag, images.missingReason());
            co_return false;
        }
        run.imageFolder = images.folder;
    }
    run.scratch = openSharedConfigScratch("writefail");
    if (run.scratch.folder.empty()) {
        run.report.finishUnmeasured(writeFailureTag, "no scratch store could be made");
        co_return false;
    }
    if (!run.scratch.developerConfiguration) {
        endUnmeasured(run, "the launch holds no configuration to load");
        co_return false;
    }
    if (!holdsChromeValue(*run.scratch.developerConfiguration)) {
        endUnmeasured(run, "the launch's configuration holds no chrome value");
        co_return false;
    }
    run.report.precondition("the-developers-configuration-was-read",
                            "bytes=" + std::to_string(run.scratch.developerConfiguration->size()));
    // These must be the places the bar's own stores use: the refusals are armed on the first two,
    // and a refusal on another path would stage nothing.
    run.history = run.scratch.folder / HistoryStore::folderName;
    run.configuration = run.scratch.folder / "config.vorlanepreset";
    run.different = run.scratch.folder / "different.vorlanepreset";
    auto fixture = buildSharedConfigFixture(ProbeBarStage::program(), "probe.space.writefail");
    if (!fixture.bar) {
        endUnmeasured(run, "the probe's bar could not be built");
        co_return false;
    }
    // Kept in the run before the bar starts, so that a later endUnmeasured finds it and stops it.
    run.bar = fixture.bar;
    run.modals = fixture.modals;
    driving::startBar(*run.bar);
    co_await pause(run);
    run.report.precondition("the-fixture-bar-started");

    for (const auto& [key, target] : writeFailureTargets) {
        const SettingsField field{std::string(loadstep::chromeOwner), std::string(key)};
        const auto current = inspection::storedSetting(*run.bar, field.extensionID, field.key);
        // A value already at its target is left out, since loading it would change nothing. A
        // stored icon-size of 44 gives no move; 48 gives a move from 48 to 44. The comparison is
        // of text.
        if (current && *current != target) {
            run.moves.push_back({field, *current, std::string(target)});
        }
    }
    if (run.moves.empty()) {
        endUnmeasured(run, "this configuration holds no value to move");
        co_return false;
    }
    // One bar makes its own different file: it takes the target values, saves them, then goes back
    // to the current ones. The pauses on both sides of the save matter, since a save made too
    // early would hold the old values and a load made too early would find nothing to change.
    for (const auto& move : run.moves) {
        driving::writeSetting(*run.bar, move.field.extensionID, move.field.key, move.target);
    }
    co_await pause(run);
    (void)driving::saveConfigurationFile(*run.bar, run.different,
                                         SharedConfigPartSelection::everything(partsNow(*run.bar)),
                                         SharedConfigText::ownWords());
    for (const auto& move : run.moves) {
        driving::writeSetting(*run.bar, move.field.extensionID, move.field.key, move.current);
    }
    co_await pause(run);
    run.report.fact("A DIFFERENT CONFIGURATION: " +
                    joinedTexts(loadstep::plannedMoveTexts(run.moves)));
    co_return true;
}

// The ordinary load, every write landing.
platform::Task<void> ordinaryLoad(Run& run) {
    auto& report = run.report;
    // Checked before anything is refused, so a failure seen in a later step can be put down to the
    // refusal that step armed.
    report.criterion("nothing-is-reported-while-every-write-lands", failuresNow(run).empty(),
                     noticesText(run));
    const auto before = liveValues(*run.bar);
    const auto result = loadTheFixture(run);
    co_await pause(run);
    report.criterion("the-ordinary-load-applied", imported(result), loadResultText(result));
    report.criterion("and-still-reported-nothing", failuresNow(run).empty(), noticesText(run));
    // Besides testing the step back, this returns the bar to its starting values, which the next
    // load needs in order to move anything.
    co_await takeStepBack(run);
    const auto differing = loadstep::differingValues(before, liveValues(*run.bar));
    report.criterion("the-ordinary-load-steps-back", differing.empty(), joinedTexts(differing));
}

// A retained version that cannot be written: the History folder refuses every write.
platform::Task<void> versionNotKept(Run& run) {
    auto& report = run.report;
    run.refusals.refuse(platform::StorageAct::write, run.history);
    // The values, versions and modal ledger are all read before the load, so that whatever it
    // changes or opens shows up as a difference.
    const auto before = liveValues(*run.bar);
    const auto nameBefore = stepBackNameNow(run);
    const auto versionsBefore = versionsNow();
    const auto ledgerBefore = run.modals();
    const auto result = loadTheFixture(run);
    co_await pause(run);
    // An imported result is not enough; at least one live value must have changed, or a load that
    // did nothing would pass.
    const bool moved =
        imported(result) && !loadstep::differingValues(before, liveValues(*run.bar)).empty();
    report.criterion("the-load-applied-even-though-the-version-could-not-be-kept", moved,
                     loadResultText(result));
    const auto versionsAfter = versionsNow();
    // Compared by id, not by count: one version added while another is evicted leaves, say, 10
    // before and 10 after, although a version was kept.
    const auto delta = compareVersionIds(versionsBefore, versionsAfter);
    report.criterion("ac12-and-the-version-really-was-not-kept", delta.added.empty(),
                     "before=" + std::to_string(versionsBefore.size()) +
                         " after=" + std::to_string(versionsAfter.size()) + " " + delta.detail());
    report.fact("AC12 THE NOTICE: " + noticesText(run));
    // A version that was written after all leaves nothing to report.
    if (delta.added.empty()) {
        const auto lines = writeFailureNoticeLines(failuresNow(run));
        // The expected line comes from the same text source as the shown ones, so rewording the
        // notice does not break the check. It proves that the line is present, not what it says.
        const auto expected = writeFailureNoticeLines({StoreWriteFailure::retainedVersion});
        report.criterion("ac12-the-recipient-is-told-the-version-did-not-land",
                         failuresNow(run).contains(StoreWriteFailure::retainedVersion) &&
                             std::ranges::find(lines, expected.front()) != lines.end(),
                         failuresText(run));
    } else {
        report.unmeasured("ac12-the-recipient-is-told-the-version-did-not-land",
                          "the version was written all the same");
    }
    const auto modal = modalVerdict(modalCensusNow(), ledgerBefore, run.modals());
    report.criterion("ac12-and-nothing-blocking-was-opened-to-say-it", modal.passed, modal.detail);
    const auto shown = inspection::barStepPresentation(*run.bar);
    const auto nameNow = shown ? shown->stepBackName : std::nullopt;
    // The name must be the load's own. A step back left over from an earlier act would also make
    // canStepBack true, and would prove nothing about this load.
    report.criterion(
        "ac13-a-step-back-is-still-offered-and-it-is-the-load",
        shown && shown->canStepBack && nameNow == std::string(SharedConfigLoadCommand::name),
        "before=" + loadstep::stepNameText(nameBefore) + " now=" + loadstep::stepNameText(nameNow));
    co_await takeStepBack(run);
    const auto differing = loadstep::differingValues(before, liveValues(*run.bar));
    report.criterion(
        "ac13-the-way-back-returns-the-look-that-stood-before-the-load", differing.empty(),
        differing.empty() ? std::string("the whole map matches") : joinedTexts(differing));

    // The report should clear through a write that succeeds, so the refusal is lifted and the same
    // load made again. The step back afterwards restores the look for the next step.
    run.refusals.allow(platform::StorageAct::write, run.history);
    const auto third = loadTheFixture(run);
    co_await pause(run);
    report.criterion("ac12-the-report-clears-once-the-same-write-lands",
                     imported(third) &&
                         !failuresNow(run).contains(StoreWriteFailure::retainedVersion),
                     noticesText(run));
    co_await takeStepBack(run);
}

// An older version that cannot be removed when the cap on versions evicts it.
platform::Task<void> versionNotRemoved(Run& run) {
    auto& report = run.report;
    // Makes the bar retain an automatic version, whose file is then the one that must resist
    // removal.
    writeFirstMove(run, true);
    co_await pause(run);
    const auto automatic = loadstep::lastOfKind(versionsNow(), HistoryEntryKind::automatic);
    if (!automatic) {
        report.criterion("ac12-an-older-version-that-could-not-be-removed-is-reported", false,
                         "the run retained no automatic version to make immutable");
        co_return;
    }
    const fs::path kept = run.history / automatic->filename;
    // Read before it is lowered, so the bar's own cap can be put back at the end of the step.
    const auto capBefore = inspection::historyRetentionCap(*run.bar);
    // Armed before the cap drops, so the version cannot be evicted in between. With the cap at 1,
    // the version made by the next write leaves no room for this one. That write also puts the
    // setting back.
    run.refusals.refuse(platform::StorageAct::removal, kept);
    driving::setHistoryRetentionCap(*run.bar, 1);
    writeFirstMove(run, false);
    co_await pause(run);
    std::error_code error;
    // With the error code this does not throw; a file whose state cannot be read counts as gone,
    // which makes the report unmeasured.
    const bool stillThere = fs::exists(kept, error);
    // Only a removal that really failed has anything to report.
    if (stillThere) {
        report.criterion("ac12-an-older-version-that-could-not-be-removed-is-reported",
                         failuresNow(run).contains(StoreWriteFailure::evictedVersion),
                         failuresText(run));
    } else {
        report.unmeasured("ac12-an-older-version-that-could-not-be-removed-is-reported",
                          "the version was removed all the same");
    }
    report.fact("AC12 THE EVICTION NOTICE: " + noticesText(run));
    report.criterion("ac12-and-the-version-it-could-not-remove-is-still-there", stillThere,
                     automatic->filename);
    run.refusals.allow(platform::StorageAct::removal, kept);
    driving::setHistoryRetentionCap(*run.bar, capBefore);
}

// A save of the configuration that cannot land.
platform::Task<void> configurationNotSaved(Run& run) {
    auto& report = run.report;
    // Read before the refusal and before the setting moves, as the bytes that both later
    // comparisons are made against.
    const auto stored = readOrEmpty(run.configuration);
    run.refusals.refuse(platform::StorageAct::write, run.configuration);
    // A value the stored file does not hold, so a save that landed would change its bytes.
    writeFirstMove(run, true);
    co_await pause(run);
    // Asks for a save outright, so the step does not depend on the setting's write causing one.
    driving::saveConfigurationNow(*run.bar);
    co_await pause(run);
    // An empty reading before and after would be equal as well, so equality counts only when there
    // were bytes to begin with.
    const bool unchanged = !stored.empty() && readOrEmpty(run.configuration) == stored;
    if (unchanged) {
        report.criterion("ac12-a-configuration-that-could-not-be-saved-is-reported",
                         failuresNow(run).contains(StoreWriteFailure::storedConfiguration),
                         failuresText(run));
    } else {
        report.unmeasured("ac12-a-configuration-that-could-not-be-saved-is-reported",
                          "the configuration was written all the same");
    }
    report.fact("AC12 THE SAVE NOTICE: " + noticesText(run));
    run.refusals.allow(platform::StorageAct::write, run.configuration);
    // Nothing is changed between the refused save and this one, so the value still waiting to be
    // stored is what makes the bytes differ.
    driving::saveConfigurationNow(*run.bar);
    co_await pause(run);
    const bool landed = readOrEmpty(run.configuration) != stored;
    report.criterion("ac12-and-that-report-clears-once-the-save-lands-again",
                     landed && !failuresNow(run).contains(StoreWriteFailure::storedConfiguration),
                     noticesText(run));
    // Puts the first setting back only after the comparison, which needs the moved value in the
    // file.
    writeFirstMove(run, false);
    co_await pause(run);
}

// The three notice lines drawn as the status menu's rows, when an image folder is given.
void drawNoticeLines(Run& run) {
    if (!run.imageFolder) {
        return;
    }
    StatusMenuNoticeFacts facts;
    const auto& all = allStoreWriteFailures();
    facts.writeFailures = std::set<StoreWriteFailure>(all.begin(), all.end());
    const auto png = noticeRowsImage(StatusMenuNoticeText::notices(facts),
                                     [](const StatusMenuNotice&) { return false; });
    // Stays empty when the image could not be drawn and when it could not be written, so either
    // one fails the criterion below.
    std::optional<fs::path> written;
    if (png) {
        written = writeProbeEvidence(*run.imageFolder, "write-failure-notice.png", *png);
    }
    if (written) {
        run.report.fact("EVIDENCE " + written->string());
    }
    run.report.criterion("the-notice-lines-render", written.has_value());
}

// Takes the probe by value because the task is detached: its frame needs a copy that outlives the
// caller's.
platform::Task<void> driveWriteFailure(ProbeRun probe) {
    Run run{probe, ProbeReport(probe.output), {}, {}, {}, {}, {}, {}, {}, {}, {}};
    if (!co_await setUp(run)) {
        co_return;
    }
    co_await ordinaryLoad(run);
    co_await versionNotKept(run);
    co_await versionNotRemoved(run);
    co_await configurationNotSaved(run);
    drawNoticeLines(run);
    // Lifted explicitly, because the bar is stopped below while the run, and so the destructor's
    // turn, is still to end.
    run.refusals.allowAll();
    removeScratchDefaults(run.scratch);
    run.report.finishStoppingController(writeFailureTag, run.report.passed(),
                                        run.report.verdictDetail(), probeBarStopper(run.bar));
}

} // namespace

} // namespace writefailure

// Sorted by text, since the set's own order follows the enumeration and not the names.
std::vector<std::string> writeFailureNames(const std::set<StoreWriteFailure>& failures) {
    std::vector<std::string> names;
    for (const auto failure : failures) {
        names.push_back(toString(failure));
    }
    std::ranges::sort(names);
    return names;
}

// Keeps only the titles, in the order the notice text gives them. An empty set leaves just what
// the default facts yield.
std::vector<std::string> writeFailureNoticeLines(const std::set<StoreWriteFailure>& failures) {
    StatusMenuNoticeFacts facts;
    facts.writeFailures = failures;
    std::vector<std::string> lines;
    for (const auto& notice : StatusMenuNoticeText::notices(facts)) {
        lines.push_back(notice.title);
    }
    return lines;
}

// Returns without waiting for the run; the outcome is given through the report and not to the
// caller.
void runWriteFailureProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &writefailure::driveWriteFailure, probe).detach();
}

} // namespace vorlane::probes
