// The force quit verb probe.
#include "Probes/ApplicationVerbs/ApplicationVerbForceQuitProbe.h"

#include "Engine/Model/ItemFacts.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/ApplicationVerbs/MenuRowTitles.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Grouping/GroupContextMenu.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace vorlane::probes {

namespace ForceQuitMenuChecks {

namespace {

constexpr std::string_view quitTitle = "Quit";
constexpr std::string_view forceQuitTitle = "Force Quit";

std::optional<std::size_t> firstRow(const std::vector<std::string>& titles,
                                    std::string_view title) {
    const auto found = std::find(titles.begin(), titles.end(), title);
    if (found == titles.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - titles.begin());
}

} // namespace

bool carriesForceQuitAfterQuit(const std::vector<std::string>& titles) {
    const auto quit = firstRow(titles, quitTitle);
    const auto forceQuit = firstRow(titles, forceQuitTitle);
    return quit && forceQuit && *quit < *forceQuit;
}

std::string rowBeforeForceQuit(const std::vector<std::string>& titles) {
    const auto forceQuit = firstRow(titles, forceQuitTitle);
    // A first row has nothing before it, which is no divider either.
    if (!forceQuit || *forceQuit == 0) {
        return "n/a";
    }
    return titles[*forceQuit - 1];
}

bool forceQuitIsDivided(const std::vector<std::string>& titles) {
    const auto forceQuit = firstRow(titles, forceQuitTitle);
    return forceQuit && *forceQuit > 0 && titles[*forceQuit - 1].empty();
}

bool isQuitDividerForceQuit(const std::vector<std::string>& titles) {
    return titles == std::vector<std::string>{std::string(quitTitle), std::string(),
                                              std::string(forceQuitTitle)};
}

bool carriesEvery(const std::vector<std::string>& titles, const std::vector<std::string>& wanted) {
    return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& title) {
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    });
}

bool carriesNoQuitRow(const std::vector<std::string>& titles) {
    return !firstRow(titles, quitTitle) && !firstRow(titles, forceQuitTitle);
}

std::string pressDetail(bool fired, bool terminated) {
    return std::string("fired=") + (fired ? "true" : "false") +
           " terminated=" + (terminated ? "true" : "false");
}

} // namespace ForceQuitMenuChecks

namespace ForceQuitMenuChecks {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view forceQuitTag = "APPLICATION-VERB-FORCE-QUIT";
// The fixture editor as the live desktop names its running instances: by its desktop file.
constexpr std::string_view editorID = "app.vorlane.fixture.editor.desktop";
constexpr platform::Duration startedWait = 400ms;
constexpr platform::Duration cancelledWait = 300ms;
constexpr platform::Duration forceQuitTerminationDeadline = 6s;
constexpr platform::Duration forceQuitTerminationPoll = 100ms;

const std::vector<std::string>& forceQuitLauncherBlock() {
    static const std::vector<std::string> titles{
        "Hide", "Hide Others", "Show in Files", "Show All Windows", "Quit", "Force Quit"};
    return titles;
}

ItemFacts windowItemFacts() {
    ItemFacts facts;
    facts.id = "probe.item";
    facts.identity = ItemIdentity{"window:" + std::string(editorID) + ":1"};
    facts.section = "primary";
    facts.capabilityKeys = {"activate", "app.vorlane.window.close", "app.vorlane.window.minimize"};
    return facts;
}

ItemFacts forceQuitLauncherFacts() {
    ItemFacts facts;
    facts.id = "probe.launcher-item";
    facts.identity = ItemIdentity{"bundle:" + std::string(editorID)};
    facts.section = "primary";
    facts.capabilityKeys = {"activate"};
    return facts;
}

std::string titlesDetail(const std::vector<std::string>& titles) {
    return "titles=" + quotedTitleList(titles);
}

// What the run keeps beside the report.
struct ForceQuitRun {
    ProbeRun probe;
    std::shared_ptr<platform::Workspace> workspace;
    std::optional<DisposableWindowSpawner> spawner;
    std::vector<std::int32_t> helpers;
    std::shared_ptr<BarController> bar;
};

bool hasEnded(const platform::Workspace& workspace, std::int32_t pid) {
    return !workspace.runningApplication(pid).has_value();
}

// Whether the target ended within 6 s, looked at every 100 ms and once more at the deadline.
platform::Task<bool> waitForTermination(platform::Executor& executor,
                                        std::shared_ptr<platform::Workspace> workspace,
                                        std::int32_t target) {
    const auto deadline = executor.now() + forceQuitTerminationDeadline;
    while (executor.now() < deadline) {
        if (hasEnded(*workspace, target)) {
            co_return true;
        }
        co_await probePause(executor, forceQuitTerminationPoll);
    }
    co_return hasEnded(*workspace, target);
}

// The first running editor, when it is one of the helpers.
std::optional<std::int32_t> helperTarget(const ForceQuitRun& state) {
    const auto running = runningPIDs(*state.workspace, std::string(editorID));
    if (running.empty() || std::find(state.helpers.begin(), state.helpers.end(), running.front()) ==
                               state.helpers.end()) {
        return std::nullopt;
    }
    return running.front();
}

std::string forceQuitVerdictDetail(const ProbeReport& report) {
    if (!report.passed()) {
        return report.verdictDetail();
    }
    const auto& unmeasured = report.unmeasuredCriteria();
    std::string names;
    for (const auto& name : unmeasured) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return "every driven leg held. unmeasured: " + (names.empty() ? std::string("none") : names);
}

// The bar stopped first, then every helper that still runs as launched forced to end, the
// stores restored and the verdict.
void finishForceQuit(ProbeReport& report, ForceQuitRun& state) {
    if (state.bar) {
        probeBarStopper(state.bar)();
    }
    const auto spawner = state.spawner;
    report.finishTerminatingProcesses(
        forceQuitTag, report.passed(), forceQuitVerdictDetail(report), state.helpers,
        [spawner](std::int32_t pid) { return spawner && spawner->stillRunsAsLaunched(pid); });
}

platform::Task<std::optional<std::int32_t>> spawnHelper(ForceQuitRun* state) {
    const std::string id(editorID);
    co_return co_await state->spawner->spawnDisposableAXWindow(id, id);
}

platform::Task<void> driveForceQuit(ProbeRun probe) {
    platform::assertMainThread("ApplicationVerbForceQuitProbe.run");
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    ForceQuitRun state;
    state.probe = probe;
    state.workspace = probe.desktop.workspace;
    if (!state.workspace) {
        report.failEarly(forceQuitTag, "the program chose no desktop to drive");
        co_return;
    }
    if (const auto reason = runningEditorRefusal(*state.workspace)) {
        report.unmeasured("every-live-leg", *reason);
        finishForceQuit(report, state);
        co_return;
    }

    // The bar's own applications directory launches the helpers, so the simulated desktop runs
    // them where the bar's verbs look for them.
    auto directory = std::make_shared<std::shared_ptr<platform::ApplicationDirectory>>();
    auto stage = ProbeBarStage::program();
    if (auto base = stage.base) {
        stage.base = [base, directory]() -> std::optional<ProgramBarBase> {
            auto made = base();
            if (made && made->inputs.input) {
                *directory = made->inputs.input->applicationDirectory;
            }
            return made;
        };
    }
    auto windows = std::make_shared<DragProbeWindowService>();
    auto spaces = emptyProbeSpace("probe.space.application-verb-force-quit");
    state.bar = co_await makeProbeBarController(windows, spaces, false, stage);
    if (!state.bar || !inspection::dragSession(*state.bar) || !*directory) {
        report.failEarly(forceQuitTag, "the fixture bar could not be built", [&state, &probe] {
            if (state.bar) {
                probeBarStopper(state.bar)();
            }
            if (probe.output.restoreStores) {
                probe.output.restoreStores();
            }
        });
        co_return;
    }
    co_await probePause(executor, startedWait);
    const auto refusalFired = std::make_shared<bool>(false);
    const auto refused = [refusalFired](const std::string&) { *refusalFired = true; };
    auto& bar = *state.bar;
    state.spawner.emplace(state.workspace, launchThroughApplications(*directory), executor);

    // The window item.
    const auto first = co_await spawnHelper(&state);
    if (!first) {
        report.criterion("spawn", false, "could not spawn the first disposable helper");
        finishForceQuit(report, state);
        co_return;
    }
    state.helpers.push_back(*first);
    report.precondition("spawn", "pid " + std::to_string(*first));
    auto target = helperTarget(state);
    if (!target) {
        report.criterion("window-item-resolves-to-a-helper", false,
                         "the first instance is not one of ours");
        finishForceQuit(report, state);
        co_return;
    }
    const auto windowFacts = windowItemFacts();
    const auto windowTitles = menuRowTitles(inspection::itemMenu(bar, windowFacts));
    report.criterion("window-item-menu-carries-force-quit-after-quit",
                     carriesForceQuitAfterQuit(windowTitles), titlesDetail(windowTitles));
    report.criterion("force-quit-is-preceded-by-a-divider-not-packed-against-quit",
                     forceQuitIsDivided(windowTitles),
                     "row before Force Quit: " + rowBeforeForceQuit(windowTitles));

    driving::answerForceQuitAlerts(
        bar, [](const std::string&) { return false; }, refused);
    bool fired = driving::chooseItemMenuRow(bar, windowFacts, "Force Quit");
    co_await probePause(executor, cancelledWait);
    const bool survived = !hasEnded(*state.workspace, *target);
    report.criterion("cancelling-the-confirm-leaves-the-application-untouched", fired && survived,
                     pressDetail(fired, !survived));

    driving::answerForceQuitAlerts(
        bar, [](const std::string&) { return true; }, refused);
    fired = driving::chooseItemMenuRow(bar, windowFacts, "Force Quit");
    bool terminated = co_await waitForTermination(executor, state.workspace, *target);
    report.criterion("confirming-force-quit-on-a-window-item-terminates-the-application",
                     fired && terminated, pressDetail(fired, hasEnded(*state.workspace, *target)));
    const auto afterTitles = menuRowTitles(inspection::itemMenu(bar, windowFacts));
    report.criterion("the-block-carries-nothing-once-the-application-has-quit",
                     carriesNoQuitRow(afterTitles), titlesDetail(afterTitles));

    // The application group.
    const auto second = co_await spawnHelper(&state);
    if (!second) {
        report.criterion("spawn", false, "could not spawn the second disposable helper");
        finishForceQuit(report, state);
        co_return;
    }
    state.helpers.push_back(*second);
    target = helperTarget(state);
    if (!target) {
        report.criterion("group-item-resolves-to-a-helper", false, "no helper instance is running");
        finishForceQuit(report, state);
        co_return;
    }
    const auto groupEntries = GroupContextMenu::entries({});
    const std::string group = "group:app:" + std::string(editorID);
    const auto groupTitles = menuRowTitles(inspection::groupWindowMenu(bar, groupEntries, group));
    report.criterion("group-item-menu-carries-quit-then-a-divider-then-force-quit",
                     isQuitDividerForceQuit(groupTitles), titlesDetail(groupTitles));
    fired = driving::chooseGroupWindowMenuRow(bar, groupEntries, group, "Force Quit");
    terminated = co_await waitForTermination(executor, state.workspace, *target);
    report.criterion("confirming-force-quit-on-the-group-terminates-the-application",
                     fired && terminated, pressDetail(fired, hasEnded(*state.workspace, *target)));

    // The launcher.
    const auto third = co_await spawnHelper(&state);
    if (!third) {
        report.criterion("spawn", false, "could not spawn the third disposable helper");
        finishForceQuit(report, state);
        co_return;
    }
    state.helpers.push_back(*third);
    target = helperTarget(state);
    if (!target) {
        report.criterion("launcher-pin-resolves-to-a-helper", false,
                         "no helper instance is running");
        finishForceQuit(report, state);
        co_return;
    }
    const auto launcherTitles = menuRowTitles(inspection::itemMenu(bar, forceQuitLauncherFacts()));
    report.criterion("launcher-pin-menu-carries-force-quit",
                     carriesEvery(launcherTitles, forceQuitLauncherBlock()),
                     titlesDetail(launcherTitles));
    fired = driving::chooseItemMenuRow(bar, forceQuitLauncherFacts(), "Force Quit");
    terminated = co_await waitForTermination(executor, state.workspace, *target);
    report.criterion("confirming-force-quit-on-a-launcher-pin-terminates-the-application",
                     fired && terminated, pressDetail(fired, hasEnded(*state.workspace, *target)));

    report.criterion("the-refusal-report-never-fires-while-every-driven-termination-succeeded",
                     !*refusalFired);
    report.unmeasured("the-refusal-report-fires-on-a-real-system-refusal",
                      "no safe, live way to make the system refuse a force quit (SIGKILL) of a "
                      "disposable Fixture Editor; see ApplicationVerbTests for the same call "
                      "refused on the simulated desktop");
    report.unmeasured("the-confirm-and-refusal-alerts-own-wording-and-button-layout",
                      "both are overridden here to drive the gate with no blocking human modal; "
                      "needs:live-check for the alert's own visual correctness");
    finishForceQuit(report, state);
}

} // namespace

} // namespace ForceQuitMenuChecks

void runApplicationVerbForceQuitProbe(const ProbeRun& probe) {
    using namespace ForceQuitMenuChecks;
    platform::spawn(*probe.executor, &driveForceQuit, probe).detach();
}

} // namespace vorlane::probes
