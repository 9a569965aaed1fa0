// The focus keep-set probe.
#include "Probes/Focus/FocusKeepSetProbe.h"

#include "Hosting/Focus/FocusBehavior.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbePause.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr std::string_view keepSetSpawnCriterion = "keepset-spawn";
constexpr std::string_view concealsCriterion = "keepset-one-conceals-the-other";
constexpr std::string_view keepsCriterion = "keepset-one-keeps-its-own";
constexpr std::string_view wideningBackCriterion = "keepset-widening-brings-the-newcomer-back";
constexpr std::string_view wideningFirstCriterion = "keepset-widening-never-disturbs-the-first";
constexpr std::string_view keepSetRestoresCriterion = "keepset-disable-restores-every-app-it-hid";
constexpr std::string_view ledgerCriterion = "keepset-ledger-is-empty-after-disable";

constexpr std::string_view keepSetSpawnFailure = "could not spawn two disposable helpers";
constexpr std::string_view wideningSentence =
    ". Without reveal-before-hide this stays true forever";

platform::Task<std::optional<std::int32_t>> spawnKeepSetHelper(FocusHelperServices services) {
    const auto spawned = co_await spawnFocusEditorHelper(std::move(services));
    if (!spawned) {
        co_return std::nullopt;
    }
    co_return spawned->pid;
}

// The reveal before the hide is what lets a widened keep set bring back an application the
// narrower one had hidden.
void applyKeepSet(FocusBehavior& behavior, const std::set<std::int32_t>& keep) {
    behavior.reveal(keep);
    behavior.hideOthers(keep);
}

bool holdsHidden(const std::optional<bool>& reading) {
    return readsHidden(reading);
}

bool holdsShown(const std::optional<bool>& reading) {
    return readsShown(reading);
}

platform::Task<bool> awaitReading(platform::Executor* executor, HiddenReading read,
                                  std::function<bool(const std::optional<bool>&)> holds) {
    const auto deadline = executor->now() + keepSetPollLimit;
    for (;;) {
        const bool held = holds(read());
        if (held || executor->now() >= deadline) {
            co_return held;
        }
        co_await probePause(*executor, keepSetPoll);
    }
}

// Shows every helper again (after a run of the keep set: a failed spawn hid nothing), asks each
// to quit, and makes sure none outlives the verdict.
platform::Task<void> finishKeepSet(FocusHelperServices services, ProbeReport* report,
                                   std::vector<std::int32_t> pids, bool showAgain) {
    const auto workspace = services.live.desktop.workspace;
    for (const auto pid : pids) {
        if (showAgain && services.spawner.stillRunsAsLaunched(pid)) {
            (void)workspace->unhide(pid);
        }
    }
    co_await endHelpers(services, pids);
    if (report->failures().empty()) {
        report->endWith("FOCUS KEEP-SET PROBE: OK", 0);
        co_return;
    }
    report->endWith("FOCUS KEEP-SET PROBE: FAIL " + joinedTexts(report->failures(), ","), 1);
}

platform::Task<void> driveKeepSet(FocusHelperServices services) {
    platform::assertMainThread("FocusKeepSetProbe.run");
    ProbeReport report(services.output);
    auto& executor = *services.executor;
    const auto workspace = services.live.desktop.workspace;

    const auto a = co_await spawnKeepSetHelper(services);
    if (!a) {
        report.criterion(keepSetSpawnCriterion, false, keepSetSpawnFailure);
        const std::vector<std::int32_t> none;
        co_await finishKeepSet(services, &report, none, false);
        co_return;
    }
    const auto b = co_await spawnKeepSetHelper(services);
    if (!b) {
        report.criterion(keepSetSpawnCriterion, false, keepSetSpawnFailure);
        // The helper that came up is ended all the same: none outlives the verdict.
        std::vector<std::int32_t> launched{*a};
        co_await finishKeepSet(services, &report, launched, false);
        co_return;
    }
    const std::int32_t pidA = *a;
    const std::int32_t pidB = *b;
    report.precondition(keepSetSpawnCriterion,
                        "pids " + std::to_string(pidA) + ", " + std::to_string(pidB));

    const HiddenReading readA = [workspace, pidA] { return runningHiddenState(*workspace, pidA); };
    const HiddenReading readB = [workspace, pidB] { return runningHiddenState(*workspace, pidB); };
    const std::function<bool(const std::optional<bool>&)> hidden = &holdsHidden;
    const std::function<bool(const std::optional<bool>&)> shown = &holdsShown;

    FocusBehavior behavior(workspace, services.live.desktop.accessibility, services.selfPID,
                           executor);
    const std::set<std::int32_t> keepA{pidA};
    applyKeepSet(behavior, keepA);
    const bool concealed = co_await pollHelper(executor, readB, hidden);
    report.criterion(concealsCriterion, concealed, "B hidden=" + hiddenText(readB()));
    const auto firstA = readA();
    report.criterion(keepsCriterion, readsShown(firstA), "A hidden=" + hiddenText(firstA));

    const std::set<std::int32_t> keepBoth{pidA, pidB};
    applyKeepSet(behavior, keepBoth);
    const bool back = co_await pollHelper(executor, readB, shown);
    report.criterion(wideningBackCriterion, back,
                     "B hidden=" + hiddenText(readB()) + std::string(wideningSentence));
    const auto secondA = readA();
    report.criterion(wideningFirstCriterion, readsShown(secondA),
                     "A hidden=" + hiddenText(secondA));

    behavior.disable();
    const bool restored = co_await pollHelper(executor, readB, shown);
    report.criterion(keepSetRestoresCriterion, restored, "B hidden=" + hiddenText(readB()));
    report.criterion(ledgerCriterion, behavior.hiddenThisSession().empty());

    std::vector<std::int32_t> launched{pidA, pidB};
    co_await finishKeepSet(services, &report, launched, true);
}

} // namespace

bool readsHidden(const std::optional<bool>& reading) {
    return reading.value_or(false);
}

bool readsShown(const std::optional<bool>& reading) {
    return reading.has_value() && !*reading;
}

platform::Task<bool> pollHelper(platform::Executor& executor, HiddenReading read,
                                std::function<bool(const std::optional<bool>&)> holds) {
    return awaitReading(&executor, std::move(read), std::move(holds));
}

platform::Task<void> focusKeepSetRun(FocusHelperServices services) {
    return driveKeepSet(std::move(services));
}

void runFocusKeepSetProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveKeepSet, focusHelperServices(probe)).detach();
}

} // namespace vorlane::probes
