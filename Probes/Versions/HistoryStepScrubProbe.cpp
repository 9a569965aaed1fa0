// The history step scrub probe's run: its fixture, the order of its steps with every wait, and
// its failure exits. The judgements are in HistoryStepCriteria.
#include "Probes/Versions/HistoryStepScrubProbe.h"
#include "Probes/Kit/UserStoreFiles.h"

#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Versions/HistoryStepCriteria.h"
#include "Probes/Versions/HistoryStepFixture.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

namespace history_step {

namespace {

constexpr std::string_view stepScrubOkDetail =
    "the header's second reach steps, previews, applies, and reverts over the shared seam, config "
    "only, with the commit pair showing only while open";

} // namespace

} // namespace history_step

platform::Task<void> runHistoryStepScrub(ProbeRun run, ProbeBarStage stage) {
    using namespace history_step;
    platform::assertMainThread("HistoryStepScrubProbe.run");
    ProbeReport report(run.output);
    platform::Executor* executor = run.executor;
    const std::string tag(historyStepScrubTag);
    stage.allowsOnscreen = probeAllowsOnscreen(run.launch);
    if (stage.executor == nullptr) {
        stage.executor = executor;
    }

    // 1. The fixture bar and its window.
    FixtureBarIdentity identity{"window:app.vorlane.probe.historystep:1",
                                "app.vorlane.probe.historystep", "probe.space.history-step"};
    const auto bar = co_await buildFixtureBar(stage, true, identity);
    if (!bar) {
        report.failEarly(tag, "the fixture bar could not be built");
        co_return;
    }
    // The settings window as the bar's Settings command opens it, parked far off every screen
    // whether or not the launch allows on-screen running.
    const driving::SettingsWindowPlacement parked{
        false,
        platform::windowSystemOrigin(platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})};
    const bool opened = driving::openSettingsWindow(*bar, parked);
    if (opened) {
        co_await probePause(*executor, stepWait);
    }
    const auto finish = [&](bool passed, std::string_view detail) {
        report.finishAfterCleanup(tag, passed, detail, [&bar] {
            driving::hideSettingsWindow(*bar);
            tearDown(bar.get());
        });
    };
    if (!opened) {
        finish(false, "the settings controller built no window");
        co_return;
    }

    // 2. The header's four controls and the bar state before anything of the run.
    const auto backEnabled = [&bar] {
        const auto window = inspection::settingsWindow(*bar);
        return window && window->stepBack.enabled;
    };
    const auto forwardEnabled = [&bar] {
        const auto window = inspection::settingsWindow(*bar);
        return window && window->stepForward.enabled;
    };
    const auto pair = [&bar] {
        const auto window = inspection::settingsWindow(*bar);
        return window ? CommitPairState{window->applyHidden, window->cancelHidden}
                      : CommitPairState{true, true};
    };
    const auto click = [&bar](driving::SettingsStepButton button) {
        (void)driving::clickSettingsStepButton(*bar, button);
    };
    const auto live = [&bar] { return liveItemSize(*bar); };
    const auto judge = [&report](std::string_view name, const Judgement& judgement) {
        report.criterion(name, judgement.passed, judgement.detail);
    };
    const BarState baselineState = inspection::barStateNow(*bar);

    // 3. Three versions, oldest first.
    const Size a = co_await mintFlagshipVersion(executor, bar, 0, 32);
    const Size b = co_await mintFlagshipVersion(executor, bar, 1, 44);
    const Size c = co_await mintFlagshipVersion(executor, bar, 2, 56);
    if (!a || !b || !c) {
        report.criterion("history-step-scrub-mint", false, "one of the three mints returned nil");
        finish(false, "setup could not mint three versions");
        co_return;
    }

    // 4.
    const std::vector<LabelledSize> labelled = {
        {flagshipIdentifier(0), a}, {flagshipIdentifier(1), b}, {flagshipIdentifier(2), c}};
    const auto distinct = distinctSizes(labelled);
    judge("history-step-scrub-distinct-fixture", distinct);
    if (!distinct.passed) {
        finish(false, "the three flagship presets did not yield three distinct item sizes, so no "
                      "step below can be told apart from another: unmeasured");
        co_return;
    }

    // 5. Live goes back to the oldest version's settings, so it differs from the newest.
    co_await settleFlagshipAt(executor, bar, 0, *a);

    // 6. The Settings command again, which brings the open window's header up to date.
    (void)driving::openSettingsWindow(*bar, parked);
    const std::filesystem::path configFile = ConfigStore::url();
    const FileBytes baselineBytes = readProbeFile(configFile);
    judge("history-step-scrub-live-diverged", liveDiverged(live(), a, c));
    report.criterion("history-step-scrub-forward-unavailable-at-rest", !forwardEnabled(),
                     "no scrub is open, so nothing retained is newer than live");
    click(driving::SettingsStepButton::back);
    co_await probePause(*executor, stepWait);

    // 7.
    judge("history-step-scrub-back-1", wantGot(c, live()));
    report.criterion("history-step-scrub-back-1-no-disk-write",
                     fileUnchanged(baselineBytes, readProbeFile(configFile)),
                     "the config file on disk must not move until Apply");
    click(driving::SettingsStepButton::back);
    co_await probePause(*executor, stepWait);

    // 8.
    judge("history-step-scrub-back-2", wantGot(b, live()));
    click(driving::SettingsStepButton::back);
    co_await probePause(*executor, stepWait);

    // 9. At the oldest; then the control's own action taken anyway, as a press that reached a
    // control wrongly left enabled would take it: the step itself must refuse to go further.
    judge("history-step-scrub-back-3", wantGot(a, live()));
    report.criterion("history-step-scrub-back-unavailable-at-oldest", !backEnabled());
    driving::takeSettingsStepBackRegardless(*bar);
    co_await probePause(*executor, stepWait);

    // 10.
    report.criterion("history-step-scrub-back-inert-at-oldest", sameSize(live(), a),
                     "an unavailable control must do nothing when clicked anyway");
    click(driving::SettingsStepButton::forward);
    co_await probePause(*executor, stepWait);

    // 11.
    report.criterion("history-step-scrub-forward-1", sameSize(live(), b));
    click(driving::SettingsStepButton::forward);
    co_await probePause(*executor, stepWait);

    // 12.
    report.criterion("history-step-scrub-forward-2", sameSize(live(), c));
    report.criterion("history-step-scrub-forward-unavailable-at-newest", !forwardEnabled());
    report.criterion("history-step-scrub-commit-pair-visible", commitPairVisible(pair()));
    click(driving::SettingsStepButton::apply);
    co_await probePause(*executor, stepWait);

    // 13. The file as Apply left it, before the probe's own save could write it.
    const FileBytes afterApply = readProbeFile(configFile);
    persistConfiguration(*bar);
    co_await probePause(*executor, stepWait);

    // 14.
    report.criterion("history-step-scrub-apply-lands-live", sameSize(live(), c));
    report.criterion("history-step-scrub-apply-writes-disk",
                     !fileUnchanged(baselineBytes, afterApply),
                     "the config file must move once Apply lands");
    report.criterion("history-step-scrub-commit-pair-hidden-after-apply", commitPairHidden(pair()));
    report.criterion("history-step-scrub-ac3-roster-untouched",
                     inspection::barStateNow(*bar) == baselineState,
                     "applying a header-driven step must restore configuration only");

    // 15. The cancel leg, from the oldest version's settings.
    co_await settleFlagshipAt(executor, bar, 0, *a);
    const Size preCancel = live();
    click(driving::SettingsStepButton::back);
    co_await probePause(*executor, stepWait);

    // 16.
    report.criterion("history-step-scrub-cancel-test-scrub-opened",
                     differentSizes(live(), preCancel));
    click(driving::SettingsStepButton::cancel);
    co_await probePause(*executor, stepWait);

    // 17.
    judge("history-step-scrub-cancel-reverts", wantGot(preCancel, live()));
    report.criterion("history-step-scrub-commit-pair-hidden-after-cancel",
                     commitPairHidden(pair()));

    const bool passed = report.passed();
    const std::string detail = passed ? std::string(stepScrubOkDetail) : report.verdictDetail();
    finish(passed, detail);
}

void runHistoryStepScrubProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runHistoryStepScrub, run, ProbeBarStage::program()).detach();
}

} // namespace vorlane::probes
