// The Quit verb probe.
#include "Probes/ApplicationVerbs/ApplicationVerbQuitProbe.h"

#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/ApplicationVerbs/ApplicationVerbChecks.h"
#include "Probes/ApplicationVerbs/MenuRowTitles.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Grouping/GroupContextMenu.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view verbQuitTag = "APPLICATION-VERB-QUIT";
constexpr platform::Duration verbQuitStartWait = 400ms;
constexpr platform::Duration verbQuitTerminationDeadline = 6s;
constexpr platform::Duration verbQuitTerminationPoll = 100ms;

const std::vector<std::string> windowBlock = {"Hide", "Hide Others", "Show in Files",
                                              "Show All Windows"};
const std::vector<std::string> verbQuitLauncherBlock = {"Hide", "Hide Others", "Show in Files",
                                                        "Show All Windows", "Quit"};

ItemFacts windowItem(const std::string& application) {
    ItemFacts facts;
    facts.id = "probe.item";
    facts.identity = ItemIdentity{"window:" + application + ":1"};
    facts.section = "primary";
    facts.capabilityKeys = {"activate", "app.vorlane.window.close", "app.vorlane.window.minimize"};
    return facts;
}

ItemFacts launcherPin(const std::string& application) {
    ItemFacts facts;
    facts.id = "probe.launcher-item";
    facts.identity = ItemIdentity{"bundle:" + application};
    facts.section = "primary";
    facts.capabilityKeys = {"activate"};
    return facts;
}

// The leg's target: the first running editor, when it is one of the probe's own.
std::optional<std::int32_t> helperInFront(const platform::Workspace& workspace,
                                          const std::vector<std::int32_t>& helpers) {
    const auto listed = runningEditorPIDs(workspace);
    if (listed.empty() ||
        std::find(helpers.begin(), helpers.end(), listed.front()) == helpers.end()) {
        return std::nullopt;
    }
    return listed.front();
}

// The application identifier as the workspace names the target, which the items carry.
std::string applicationOf(const platform::Workspace& workspace, std::int32_t pid) {
    const auto running = workspace.runningApplication(pid);
    return running && running->bundleID ? *running->bundleID : std::string(editorBundleID);
}

// Ended: no running application has the identifier, and the process that ran as it is gone
// too (the X11 workspace lists an application by its windows, which close before the process
// exits).
bool ended(const platform::Workspace& workspace, const DisposableWindowSpawner& spawner,
           std::int32_t pid) {
    if (workspace.runningApplication(pid)) {
        return false;
    }
    const auto started = workspace.processStartTime(pid);
    const auto instance = spawner.launchedInstance(pid);
    return !started || (instance && instance->startTime && *instance->startTime != *started);
}

// Whether the target ended within the wait: looked at every 100 ms for 6 s, then once more.
platform::Task<bool> waitForEnd(platform::Executor* executor,
                                std::shared_ptr<platform::Workspace> workspace,
                                DisposableWindowSpawner spawner, std::int32_t pid) {
    const auto deadline = executor->now() + verbQuitTerminationDeadline;
    while (executor->now() < deadline) {
        if (ended(*workspace, spawner, pid)) {
            co_return true;
        }
        co_await probePause(*executor, verbQuitTerminationPoll);
    }
    co_return ended(*workspace, spawner, pid);
}

std::string verbQuitPressDetail(bool fired, const platform::Workspace& workspace,
                                const DisposableWindowSpawner& spawner, std::int32_t pid) {
    return std::string("fired=") + truthText(fired) +
           " terminated=" + truthText(ended(workspace, spawner, pid));
}

platform::Task<void> driveVerbQuit(ProbeRun probe) {
    platform::assertMainThread("ApplicationVerbQuitProbe.run");
    ProbeReport report(probe.output);
    platform::Executor& executor = *probe.executor;
    const auto workspace = probe.desktop.workspace;
    const std::string editor(editorBundleID);
    auto base = makeProgramBarBase();
    if (!workspace || !base || !base->inputs.input || !base->inputs.input->applicationDirectory) {
        report.failEarly(verbQuitTag, "the fixture bar could not be built");
        co_return;
    }
    // Every verb acts on the first instance the workspace lists, so one the user runs would
    // take the Quit meant for the probe's own.
    if (const auto reason = runningEditorRefusal(*workspace)) {
        report.unmeasured("every-live-leg", *reason);
        report.finishUnmeasured(verbQuitTag, *reason);
        co_return;
    }
    DisposableWindowSpawner spawner(
        workspace, launchThroughApplications(base->inputs.input->applicationDirectory), executor);

    auto windows = std::make_shared<DragProbeWindowService>();
    auto spaces = emptyProbeSpace("probe.space.application-verb-quit");
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar || !inspection::dragSession(*bar)) {
        if (bar) {
            probeBarStopper(bar)();
        }
        report.failEarly(verbQuitTag, "the fixture bar could not be built",
                         probe.output.restoreStores);
        co_return;
    }
    co_await probePause(executor, verbQuitStartWait);

    std::vector<std::int32_t> helpers;
    bool finished = false;

    auto firstHelper = co_await spawner.spawnDisposableAXWindow(editor, editor);
    if (!firstHelper) {
        report.criterion("spawn", false, "could not spawn the first disposable helper");
        finished = true;
    } else {
        helpers.push_back(*firstHelper);
        auto secondHelper = co_await spawner.spawnDisposableAXWindow(editor, editor);
        if (!secondHelper) {
            report.criterion("spawn", false, "could not spawn the second disposable helper");
            finished = true;
        } else {
            helpers.push_back(*secondHelper);
            report.precondition("spawn", "pids " + pidListText(helpers));
        }
    }

    // The window item.
    std::optional<std::int32_t> windowTarget;
    if (!finished) {
        windowTarget = helperInFront(*workspace, helpers);
        if (!windowTarget) {
            report.criterion("window-item-resolves-to-a-helper", false,
                             "the first instance is not one of ours");
            finished = true;
        }
    }
    if (!finished) {
        const std::int32_t target = *windowTarget;
        const auto item = windowItem(applicationOf(*workspace, target));
        const auto titles = menuRowTitles(inspection::itemMenu(*bar, item));
        report.criterion("window-item-menu-carries-quit-last-in-its-block",
                         quitEndsTheBlock(titles, windowBlock),
                         "titles=" + quotedTitleList(titles));
        const bool fired = driving::chooseItemMenuRow(*bar, item, "Quit");
        const bool terminated = co_await waitForEnd(&executor, workspace, spawner, target);
        report.criterion("choosing-quit-on-a-window-item-terminates-the-application",
                         fired && terminated,
                         verbQuitPressDetail(fired, *workspace, spawner, target));
    }

    // The application group.
    if (!finished) {
        const auto target = helperInFront(*workspace, helpers);
        if (!target || target == windowTarget) {
            report.unmeasured("group-item-menu-carries-a-bare-quit",
                              "no second helper instance remained running after the window-item "
                              "leg");
            finished = true;
        } else {
            const std::string group =
                GroupIdentity::appGroupToken(applicationOf(*workspace, *target));
            const auto entries = GroupContextMenu::entries({});
            const auto titles = menuRowTitles(inspection::groupWindowMenu(*bar, entries, group));
            report.criterion("group-item-menu-carries-a-bare-quit-never-quit-appname",
                             groupMenuCarriesBareQuit(titles), "titles=" + quotedTitleList(titles));
            const bool fired = driving::chooseGroupWindowMenuRow(*bar, entries, group, "Quit");
            const bool terminated = co_await waitForEnd(&executor, workspace, spawner, *target);
            report.criterion("choosing-quit-on-the-group-terminates-the-application",
                             fired && terminated,
                             verbQuitPressDetail(fired, *workspace, spawner, *target));
        }
    }

    // The launcher pin, over a third helper.
    if (!finished) {
        auto thirdHelper = co_await spawner.spawnDisposableAXWindow(editor, editor);
        if (!thirdHelper) {
            report.criterion("spawn", false, "could not spawn the third disposable helper");
            finished = true;
        } else {
            helpers.push_back(*thirdHelper);
        }
    }
    if (!finished) {
        const auto target = helperInFront(*workspace, helpers);
        if (!target) {
            report.criterion("launcher-pin-resolves-to-a-helper", false,
                             "the first instance is not one of ours");
        } else {
            const auto pin = launcherPin(applicationOf(*workspace, *target));
            const auto titles = menuRowTitles(inspection::itemMenu(*bar, pin));
            report.criterion("launcher-pin-menu-carries-the-block",
                             carriesAll(titles, verbQuitLauncherBlock),
                             "titles=" + quotedTitleList(titles));
            const bool fired = driving::chooseItemMenuRow(*bar, pin, "Quit");
            const bool terminated = co_await waitForEnd(&executor, workspace, spawner, *target);
            report.criterion("choosing-quit-on-a-launcher-pin-terminates-the-application",
                             fired && terminated,
                             verbQuitPressDetail(fired, *workspace, spawner, *target));
        }
    }

    // Every helper still running as launched is ended: asked first, forced if it declines.
    for (const auto pid : helpers) {
        co_await spawner.terminateDisposableProcess(pid);
    }
    probeBarStopper(bar)();
    if (probe.output.restoreStores) {
        probe.output.restoreStores();
    }
    if (!report.passed()) {
        report.endWith("FAIL APPLICATION-VERB-QUIT failed: " + joinedTexts(report.failures()), 1);
        co_return;
    }
    if (!report.measuredAnything()) {
        report.finishUnmeasured(verbQuitTag, "no criterion was measured");
        co_return;
    }
    const auto& unmeasured = report.unmeasuredCriteria();
    report.endWith("OK APPLICATION-VERB-QUIT every driven leg held. unmeasured: " +
                       (unmeasured.empty() ? std::string("none") : joinedTexts(unmeasured)),
                   0);
}

} // namespace

void runApplicationVerbQuitProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveVerbQuit, probe).detach();
}

} // namespace vorlane::probes
