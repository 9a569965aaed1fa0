// The history step list sync probe's run: its fixture, the backdating of the older version, the
// order of its legs with every wait, and its failure exits. The judgements are in
// HistoryStepCriteria.
#include "Probes/Versions/HistoryStepListSyncProbe.h"

#include "Hosting/History/HistoryIndex.h"
#include "Hosting/History/HistoryPage.h"
#include "Hosting/History/HistoryStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Versions/HistoryStepCriteria.h"
#include "Probes/Versions/HistoryStepFixture.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

namespace history_step {

namespace {

// The verdict's detail only when the report passed; otherwise the report supplies its own.
constexpr std::string_view listSyncOkDetail =
    "a List row select and a header step on the same destination stay one shared preview: the "
    "header's display follows the List's own selection, and the List's own Apply commits what is "
    "actually live, never a stale local row";
// The two versions are minted seconds apart, and a list title reads to the minute.
constexpr double backdateSeconds = 300;

// Rewrites the index with the older entry's timestamp moved back; errors are left for the
// reload to show.
void writeBackdatedIndex(const std::string& olderID) {
    // Opened on the folder that buildFixtureBar redirected the history to, so this may run only
    // while that redirection is in place.
    const HistoryStore store;
    HistoryIndex index;
    // Only the timestamp in the loaded copy moves, by five minutes: an entry minted at 12:07:20
    // becomes 12:02:20, so its title changes even though titles drop the seconds.
    index.entries = backdated(store.loadIndex().entries, olderID, backdateSeconds);
    try {
        platform::writeFileAtomically(store.directory() / HistoryStore::indexFileName,
                                      toJson(index).dump());
    } catch (const std::exception&) {
    }
}

} // namespace

} // namespace history_step

// Takes both arguments by value because the coroutine suspends at every wait, and its caller may
// have returned by then. The legs build on each other: two versions are minted, live moves away
// from both, the list previews the newer, the header steps to the older, and the list's Apply
// commits. A failed setup step stops the run, since later legs would have nothing sound to
// measure, while a failed criterion in the later legs is recorded and the run goes on.
platform::Task<void> runHistoryStepListDesync(ProbeRun run, ProbeBarStage stage) {
    using namespace history_step;
    platform::assertMainThread("HistoryStepListDesyncProbe.run");
    ProbeReport report(run.output);
    platform::Executor* executor = run.executor;
    const std::string tag(historyStepListDesyncTag);
    // The launch alone decides this, whatever the stage arrived with.
    stage.allowsOnscreen = probeAllowsOnscreen(run.launch);
    // Filled in before the fixture is built, because buildFixtureBar returns null for a stage
    // without an executor.
    if (stage.executor == nullptr) {
        stage.executor = executor;
    }
    // The pictures' folder, only when the launch names one.
    std::optional<std::filesystem::path> evidence;
    if (run.launch.has(historyStepListDesyncDirVariable)) {
        evidence = probeEvidenceFolder(run.launch, historyStepListDesyncDirVariable,
                                       "vorlane-history-step-list-desync-")
                       .folder;
    }

    // 1. The fixture bar, without the bar state's groups.
    FixtureBarIdentity identity{"window:app.vorlane.probe.historystepdesync:1",
                                "app.vorlane.probe.historystepdesync",
                                "probe.space.history-step-desync"};
    const auto bar = co_await buildFixtureBar(stage, false, identity);
    if (!bar) {
        // Reported directly and not through a cleanup: there is no bar to stop, and
        // buildFixtureBar has undone its own redirection.
        report.failEarly(tag, "the fixture bar could not be built");
        co_return;
    }

    // 2. The settings window as the bar's Settings command opens it, its History list reaching
    // the bar's retained versions; every preview change refreshes the header and the list shown.
    // Parked far off every screen whether or not the launch allows on-screen running.
    const driving::SettingsWindowPlacement parked{
        false,
        platform::windowSystemOrigin(platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})};
    const bool opened = driving::openSettingsWindowWithHistory(*bar, parked);
    if (opened) {
        co_await probePause(*executor, stepWait);
    }
    // The way out once a bar exists, for failure and success alike. The window is hidden before
    // tearDown stops the bar it belongs to. The captures are references to locals of this
    // coroutine, which live until it returns.
    const auto finish = [&](bool passed, std::string_view detail) {
        report.finishAfterCleanup(tag, passed, detail, [&bar] {
            driving::hideSettingsWindow(*bar);
            tearDown(bar.get());
        });
    };
    // Judged only now because a failure here must already go through finish, or the bar would keep
    // running over the scratch stores.
    if (!opened) {
        finish(false, "the settings controller built no window");
        co_return;
    }
    // Reads the bar afresh at each call, so it has to be called after the wait that follows an
    // action; a value taken earlier would show the state before it.
    const auto live = [&bar] { return liveItemSize(*bar); };
    const auto judge = [&report](std::string_view name, const Judgement& judgement) {
        report.criterion(name, judgement.passed, judgement.detail);
    };
    const auto capture = [&evidence, &bar](std::string_view name) {
        if (!evidence) {
            return;
        }
        // Pictures are evidence only: one that cannot be taken or written fails no criterion.
        if (const auto png = inspection::settingsHistoryListPNG(*bar)) {
            (void)writeProbeEvidence(*evidence, std::string(name) + ".png", *png);
        }
    };

    // 3. Two versions.
    const Size older = co_await mintFlagshipVersion(executor, bar, 0, 32);
    // Mint order matters: preset 0 at 32 comes first and is the older version, which the list
    // shows as row 0; preset 1 at 44 is the newer, at row 1. The clicks and highlight checks below
    // rely on those row numbers.
    const Size newer = co_await mintFlagshipVersion(executor, bar, 1, 44);
    if (!older || !newer) {
        report.criterion("history-step-list-desync-mint", false,
                         "one of the two mints returned nil");
        finish(false, "setup could not mint two versions");
        co_return;
    }

    // 4.
    report.criterion("history-step-list-desync-distinct-fixture", differentSizes(older, newer),
                     "older=" + sizeText(older) + " newer=" + sizeText(newer));

    // 5.
    const auto minted = HistoryStore().loadIndex().entries;
    // The rows are addressed by number from here on, so an extra or missing entry would make them
    // stand for other versions.
    if (minted.size() != 2) {
        report.criterion("history-step-list-desync-entry-count", false,
                         "want=2 got=" + std::to_string(minted.size()));
        finish(false, "the scratch index did not carry two entries");
        co_return;
    }

    // 6. The older version backdated, so the two Apply titles differ.
    const std::string olderID = minted.front().id;
    writeBackdatedIndex(olderID);
    // Read back from disk, so what is checked is the index that was stored and not the list that
    // was meant to be written.
    const auto reloaded = HistoryStore().loadIndex().entries;
    if (!backdateKept(reloaded, olderID)) {
        report.criterion("history-step-list-desync-backdate-patch", false,
                         "the patched index lost the older entry");
        finish(false, "backdating the older entry's timestamp failed");
        co_return;
    }
    // backdateKept has established exactly two entries with this identifier among them, so when it
    // is not the first it is the second.
    const HistoryEntry olderEntry = reloaded[0].id == olderID ? reloaded[0] : reloaded[1];

    // 7.
    const std::string olderTimestamp = HistoryPageProjection::timestampText(olderEntry.timestamp);
    report.criterion("history-step-list-desync-distinct-timestamps",
                     olderTimestamp != HistoryPageProjection::timestampText(reloaded[1].timestamp),
                     "the two entries must render distinct Apply titles for the check below to "
                     "mean anything");

    // Live moves to a third size, so a preview of either version is a change from rest.
    co_await settleFlagshipAt(executor, bar, 2, 56);

    // 8. The History page.
    (void)driving::showSettingsHistoryPage(*bar);
    // Stops here because the clicks and readings that follow all need a built list.
    if (!inspection::settingsHistoryList(*bar)) {
        report.criterion("history-step-list-desync-view-builds", false);
        finish(false, "the List view did not build");
        co_return;
    }

    // 9. The newer row chosen in the list.
    (void)driving::clickSettingsHistoryRow(*bar, 1);
    co_await probePause(*executor, stepWait);

    // 10.
    judge("history-step-list-desync-list-preview-applies-live", wantGot(newer, live()));
    {
        // Without a window reading, back counts as disabled and both buttons as hidden, so the
        // criterion fails and no empty reading is dereferenced.
        const auto shown = inspection::settingsWindow(*bar);
        const bool backEnabled = shown && shown->stepBack.enabled;
        const CommitPairState pair = shown
                                         ? CommitPairState{shown->applyHidden, shown->cancelHidden}
                                         : CommitPairState{true, true};
        report.criterion("history-step-list-desync-header-follows-list-selection",
                         backEnabled && commitPairVisible(pair),
                         "the header's own back control must read enabled once the List has an "
                         "entry open: back=" +
                             std::string(backEnabled ? "true" : "false") + " " +
                             commitPairText(pair));
    }
    // Taken before the header's click, as the step back changes the preview that the list is
    // showing.
    capture("hist953-list-before-header-step");
    (void)driving::clickSettingsStepButton(*bar, driving::SettingsStepButton::back);
    // Between this click and Apply the list itself is not clicked, so any change in its highlight
    // or title comes from the header's step.
    co_await probePause(*executor, stepWait);

    // 11.
    judge("history-step-list-desync-header-step-moves-live", wantGot(older, live()));
    {
        // A missing preview leaves no identifier, which never equals olderID, so the criterion
        // fails and its detail reads "got=nil".
        const auto preview = inspection::historyPreview(*bar);
        const auto current = preview ? currentPreviewID(*preview) : std::optional<std::string>();
        report.criterion("history-step-list-desync-canonical-id-follows-header", current == olderID,
                         "want=" + olderID + " got=" + optionalDescription(current));
    }
    // One reading serves both the highlight and the title, so the two are judged as of the same
    // moment.
    const auto list = inspection::settingsHistoryList(*bar);
    capture("hist953-list-after-header-step");
    // A list that is absent or too short reads as unmarked. The criterion then still fails,
    // because it needs row 0 marked.
    const auto marked = [&list](std::size_t row) {
        return list && row < list->marked.size() && list->marked[row];
    };
    judge("history-step-list-desync-list-highlight-follows-header-step",
          highlightFollowsHeaderStep(marked(0), marked(1)));
    // An absent list gives an empty title, which cannot match a text that begins with "Apply ".
    judge("history-step-list-desync-list-apply-title-follows-header-step",
          applyTitleFollowsHeaderStep(olderTimestamp, list ? list->applyTitle : std::string()));
    (void)driving::clickSettingsHistoryApply(*bar);
    co_await probePause(*executor, stepWait);

    // 12.
    persistConfiguration(*bar);
    // The last readings come after both Apply and the save have had their wait, so a size that
    // moved back in the meantime would show.
    co_await probePause(*executor, stepWait);

    // 13.
    report.criterion(
        "history-step-list-desync-list-apply-commits-the-live-entry", sameSize(live(), older),
        "the List's own Apply must commit what the header stepped to: want=" + sizeText(older) +
            " got=" + sizeText(live()));
    // Tells two failures apart. Live at 32 passes this and the check above; 44, the list's earlier
    // choice, fails both; 56, the size at rest before the previews, fails only the one above,
    // showing that nothing was committed.
    report.criterion("history-step-list-desync-list-apply-never-commits-the-stale-row",
                     differentSizes(live(), newer),
                     "the List's own Apply must never commit the row it had selected before the "
                     "header moved: newer=" +
                         sizeText(newer) + " got=" + sizeText(live()));

    // Settled before finish is called, since the cleanup takes the bar down. The detail is kept in
    // a local string because finish receives only a view of it.
    const bool passed = report.passed();
    const std::string detail = passed ? std::string(listSyncOkDetail) : report.verdictDetail();
    finish(passed, detail);
}

void runHistoryStepListDesyncProbe(const ProbeRun& run) {
    // Returns at once and leaves the run to the executor, which must therefore be set. Nobody
    // awaits the detached task, so its outcome is delivered through the report alone.
    platform::spawn(*run.executor, &runHistoryStepListDesync, run, ProbeBarStage::program())
        .detach();
}

} // namespace vorlane::probes
