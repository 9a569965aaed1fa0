// The application verbs probe.
#include "Probes/ApplicationVerbs/ApplicationVerbsProbe.h"

#include "Engine/Extensions/Identity.h"
#include "Engine/Model/ItemFacts.h"
#include "Hosting/Focus/HideOthersFilter.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Hosting/Verbs/ApplicationVerbBehavior.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/ApplicationVerbs/ApplicationVerbChecks.h"
#include "Probes/ApplicationVerbs/MenuRowTitles.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/FilesWindowProbeSupport.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Support/WindowControlProbeSupport.h"

#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
namespace ax = platform::accessibility_names;

constexpr std::string_view applicationVerbsTag = "APPLICATION-VERBS";
constexpr std::string_view filesBundleID = "app.vorlane.fixture.files";
constexpr std::string_view verbsExtension = "app.vorlane.applicationverbs";
constexpr platform::Duration applicationVerbsStartWait = 400ms;
constexpr platform::Duration firedWait = 400ms;
constexpr platform::Duration revealExtraWait = 900ms;
constexpr platform::Duration closedWait = 300ms;
constexpr platform::Duration settingsWait = 400ms;
constexpr platform::Duration pollDeadline = 4000ms;
constexpr platform::Duration pollEvery = 50ms;

// The fixture item: a window item of the application that can be activated, minimized and
// closed, so its own rows are Activate, Minimize and Close.
ItemFacts fixtureItem(const std::string& bundleID) {
    ItemFacts facts;
    facts.id = "probe.item";
    facts.identity = ItemIdentity{"window:" + bundleID + ":1"};
    facts.section = "primary";
    facts.capabilityKeys = {"activate", "app.vorlane.window.close", "app.vorlane.window.minimize"};
    return facts;
}

// The rows of a fresh menu of the fixture item, as a right click builds it (not shown).
platform::Task<std::vector<std::string>> itemMenuTitles(std::shared_ptr<BarController> bar,
                                                        std::string bundleID,
                                                        bool appendingApplicationMenus) {
    platform::assertMainThread("ApplicationVerbsProbe.itemMenu");
    const ItemFacts facts = fixtureItem(bundleID);
    if (!appendingApplicationMenus) {
        co_return menuRowTitles(inspection::itemMenu(*bar, facts));
    }
    inspection::ItemMenuBlocks blocks;
    blocks.item = facts;
    blocks.bundleID = bundleID;
    blocks.applicationRows = true;
    co_return menuRowTitles(co_await inspection::itemMenuWithBlocks(*bar, std::move(blocks)));
}

// Builds a fresh menu and chooses the row; whether it fired.
platform::Task<bool> fireRow(std::shared_ptr<BarController> bar, std::string bundleID,
                             std::string_view title) {
    co_return driving::chooseItemMenuRow(*bar, fixtureItem(bundleID), std::string(title));
}

// Hidden as the windows show it: every window of the application minimized.
ApplicationSight readSight(const platform::DesktopServices& desktop, std::int32_t pid) {
    const bool running = desktop.workspace->runningApplication(pid).has_value();
    std::vector<std::optional<bool>> minimized;
    if (running && desktop.accessibility) {
        auto& accessibility = *desktop.accessibility;
        const auto windows =
            accessibility.attribute(accessibility.applicationElement(pid), ax::windows);
        if (windows &&
            std::holds_alternative<std::vector<platform::AccessibilityElement>>(*windows)) {
            for (const auto& window :
                 std::get<std::vector<platform::AccessibilityElement>>(*windows)) {
                const auto value = accessibility.attribute(window, ax::minimized);
                minimized.push_back(value && std::holds_alternative<bool>(*value)
                                        ? std::optional<bool>(std::get<bool>(*value))
                                        : std::nullopt);
            }
        }
    }
    return sightOf(running, minimized);
}

// Reads until the state is seen or the deadline has passed, then once more at the deadline.
using Condition = std::function<bool()>;

platform::Task<bool> pollUntil(platform::Executor* executor, Condition seen) {
    const auto deadline = executor->now() + pollDeadline;
    while (executor->now() < deadline) {
        if (seen()) {
            co_return true;
        }
        co_await probePause(*executor, pollEvery);
    }
    co_return seen();
}

std::string applicationVerbsOptionalText(const std::optional<bool>& value) {
    return value ? std::string("Optional(") + truthText(*value) + ")" : std::string("nil");
}

std::set<std::string> setOf(const std::vector<std::string>& titles) {
    return {titles.begin(), titles.end()};
}

// The identifier the workspace gives the first running application of `application`, which
// the bar's items carry (the X11 workspace names it by its desktop-file id).
std::optional<std::string> runningIdentifier(const platform::Workspace& workspace,
                                             const std::string& application) {
    for (const auto& running : workspace.runningApplications()) {
        if (namesSameApplication(running.bundleID, application)) {
            return running.bundleID;
        }
    }
    return std::nullopt;
}

std::vector<std::string> fileManagerTitles(const platform::DesktopServices& desktop) {
    const auto files = runningIdentifier(*desktop.workspace, std::string(filesBundleID));
    return files ? FilesWindowProbeSupport::axWindowTitles(desktop, *files)
                 : std::vector<std::string>{};
}

std::vector<std::string> verbTitles() {
    std::vector<std::string> titles;
    for (const auto verb : ApplicationVerbs::all()) {
        titles.push_back(ApplicationVerbs::menuTitle(verb));
    }
    return titles;
}

platform::Task<void> driveApplicationVerbs(ProbeRun probe) {
    platform::assertMainThread("ApplicationVerbsProbe.run");
    ProbeReport report(probe.output);
    platform::Executor& executor = *probe.executor;
    std::ostream& out = *probe.output.out;
    const platform::DesktopServices desktop = probe.desktop;
    const std::string editorStem(editorBundleID);
    const std::string ownID(Identity::bundleID);
    const std::string filesID(filesBundleID);
    const std::string extension(verbsExtension);
    auto base = makeProgramBarBase();
    if (!desktop.workspace || !base || !base->inputs.input ||
        !base->inputs.input->applicationDirectory || !base->services.applicationVerbs) {
        report.failEarly(applicationVerbsTag, "the fixture bar could not be built");
        co_return;
    }
    const auto verbs = base->services.applicationVerbs;
    const auto workspace = desktop.workspace;
    DisposableWindowSpawner spawner(
        workspace, launchThroughApplications(base->inputs.input->applicationDirectory), executor);
    const LiveDesktop live{desktop, std::make_shared<WindowEnumeration>(desktop),
                           std::make_shared<SpaceEnumeration>(desktop.spaces)};
    std::vector<std::int32_t> helpers;

    // Every verb acts on the first instance the workspace lists, so one the user runs would
    // take the verbs meant for the probe's own.
    if (const auto reason = runningEditorRefusal(*workspace)) {
        report.unmeasured("every-live-leg", *reason);
        report.finishUnmeasured(applicationVerbsTag, *reason);
        co_return;
    }

    auto windows = std::make_shared<DragProbeWindowService>();
    auto spaces = emptyProbeSpace("probe.space.application-verbs");
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar || !inspection::dragSession(*bar)) {
        if (bar) {
            probeBarStopper(bar)();
        }
        report.failEarly(applicationVerbsTag, "the fixture bar could not be built",
                         probe.output.restoreStores);
        co_return;
    }
    co_await probePause(executor, applicationVerbsStartWait);

    // What the finish does on every path: every helper shown again and ended, the bar stopped
    // before the stores are put back, then the verdict.
    bool stopped = false;
    const auto stopBar = [&] {
        if (!stopped) {
            stopped = true;
            probeBarStopper(bar)();
            if (probe.output.restoreStores) {
                probe.output.restoreStores();
            }
        }
    };

    const auto sight = [&desktop](std::int32_t pid) { return readSight(desktop, pid); };
    std::optional<std::int32_t> primary;
    std::optional<ProbeWindowHandle> helperWindow;

    const auto steps = desktopEditorWindowSteps(live);
    auto first = co_await spawnDisposableEditorWindow<ProbeWindowHandle>(
        spawner, steps, EditorWindowResolver::firstWindow, executor, out);
    if (!first) {
        report.criterion("spawn", false, "could not spawn a disposable helper");
    } else {
        helpers.push_back(first->pid);
        helperWindow = first->handle;
        const auto second = co_await spawner.spawnDisposableAXWindow(editorStem, editorStem);
        if (!second) {
            report.criterion("spawn", false, "could not spawn a second disposable helper");
        } else {
            helpers.push_back(*second);
            report.precondition("spawn", "pids " + pidListText(helpers));
            const auto listed = runningEditorPIDs(*workspace);
            if (listed.empty() || (listed.front() != helpers[0] && listed.front() != helpers[1])) {
                report.criterion("spawn-resolves-to-a-helper", false,
                                 "the first instance is not one of ours");
            } else {
                primary = listed.front();
                report.precondition("spawn-resolves-to-a-helper",
                                    "primary=" + std::to_string(*primary));
            }
        }
    }

    if (primary) {
        const std::int32_t target = *primary;
        // The item names the application as the workspace does, as the bar's own items do.
        const std::string editor =
            workspace->runningApplication(target)->bundleID.value_or(std::string(editorBundleID));
        const Condition isHidden = [&sight, target] {
            return sight(target) == ApplicationSight::hidden;
        };
        const Condition isShown = [&sight, target] {
            return sight(target) == ApplicationSight::shown;
        };

        // ac1: Hide.
        auto titles = co_await itemMenuTitles(bar, editor, false);
        report.criterion("ac1-a-running-applications-menu-carries-hide",
                         carries(titles, "Hide") && !carries(titles, "Show"),
                         "titles=" + quotedTitleList(titles));
        bool fired = co_await fireRow(bar, editor, "Hide");
        co_await probePause(executor, firedWait);
        bool seen = co_await pollUntil(&executor, isHidden);
        report.criterion("ac1-choosing-hide-hides-that-application", fired && seen,
                         std::string("fired=") + truthText(fired) + " " +
                             sightDetail(sight(target)));

        // ac2: Show in Hide's place.
        titles = co_await itemMenuTitles(bar, editor, false);
        report.criterion("ac2-a-hidden-applications-menu-carries-show-in-hides-place",
                         carries(titles, "Show") && !carries(titles, "Hide"),
                         "titles=" + quotedTitleList(titles));
        fired = co_await fireRow(bar, editor, "Show");
        co_await probePause(executor, firedWait);
        seen = co_await pollUntil(&executor, isShown);
        report.criterion("ac2-choosing-show-unhides-that-application", fired && seen,
                         std::string("fired=") + truthText(fired) + " " +
                             sightDetail(sight(target)));

        // ac3: Hide Others, decided over the live running set but driven only over the helpers.
        titles = co_await itemMenuTitles(bar, editor, false);
        report.criterion("ac3-an-item-menu-carries-hide-others", carries(titles, "Hide Others"),
                         "titles=" + quotedTitleList(titles));
        const auto selfPID = static_cast<std::int32_t>(::getpid());
        const auto targets =
            HideOthersFilter::targets(verbs->liveHideOthersCandidates(), selfPID, {target});
        const bool namesNeither =
            std::find(targets.begin(), targets.end(), selfPID) == targets.end() &&
            std::find(targets.begin(), targets.end(), target) == targets.end();
        report.criterion(
            "ac3-the-live-decision-never-names-vorlane-or-the-clicked-application", namesNeither,
            "targets=" + std::to_string(targets.size()) + " self=" + std::to_string(selfPID) +
                " kept=" + std::to_string(target));
        std::optional<std::int32_t> other;
        for (const auto pid : helpers) {
            if (pid != target && !other) {
                other = pid;
            }
        }
        const auto regular = [&workspace](std::int32_t pid) {
            const auto running = workspace->runningApplication(pid);
            return running && running->activationPolicy == platform::ActivationPolicy::regular;
        };
        if (!other || !workspace->runningApplication(target) ||
            !workspace->runningApplication(*other)) {
            report.unmeasured("ac3-the-sweep-hides-every-other-application-it-was-given",
                              "the second helper did not resolve a live candidate");
        } else {
            const std::int32_t otherPID = *other;
            const std::vector<HideOthersCandidate> among{
                {target, regular(target), sight(target) == ApplicationSight::hidden},
                {otherPID, regular(otherPID), sight(otherPID) == ApplicationSight::hidden}};
            verbs->hideOthers(target, among);
            const Condition otherHidden = [&sight, otherPID] {
                return sight(otherPID) == ApplicationSight::hidden;
            };
            seen = co_await pollUntil(&executor, otherHidden);
            report.criterion("ac3-the-sweep-hides-every-other-application-it-was-given", seen,
                             "other " + sightDetail(sight(otherPID)));
            const auto clicked = sight(target);
            report.criterion("ac3-the-sweep-leaves-the-clicked-application-alone",
                             clicked == ApplicationSight::shown, "clicked " + sightDetail(clicked));
            (void)workspace->unhide(otherPID);
            const Condition otherShown = [&sight, otherPID] {
                return sight(otherPID) == ApplicationSight::shown;
            };
            (void)co_await pollUntil(&executor, otherShown);
            // The clicked application is shown again too, should the sweep have hidden it.
            if (clicked == ApplicationSight::hidden) {
                (void)workspace->unhide(target);
                (void)co_await pollUntil(&executor, isShown);
            }
        }

        // ac4: Show in Files opens one file manager window, which the probe closes again.
        const auto before = setOf(fileManagerTitles(desktop));
        fired = co_await fireRow(bar, editor, "Show in Files");
        co_await probePause(executor, firedWait);
        co_await probePause(executor, revealExtraWait);
        std::set<std::string> added;
        for (const auto& title : fileManagerTitles(desktop)) {
            if (!before.contains(title)) {
                added.insert(title);
            }
        }
        report.criterion(
            "ac4-choosing-show-in-finder-reveals-the-bundle", fired && added.size() == 1,
            std::string("fired=") + truthText(fired) + " new=" + quotedTitleList(added));
        if (added.size() == 1) {
            const auto files = runningIdentifier(*workspace, filesID);
            const bool closed = files && FilesWindowProbeSupport::closeAXWindowTitled(
                                             desktop, *added.begin(), *files);
            co_await probePause(executor, closedWait);
            const auto after = setOf(fileManagerTitles(desktop));
            report.criterion("ac4-cleanup-closes-the-window-it-opened", closed && after == before,
                             std::string("closed=") + truthText(closed));
        } else {
            report.unmeasured("ac4-cleanup-closes-the-window-it-opened",
                              "no single new Files window was identified, so none was closed");
        }
        WindowControlProbeSupport::minimize(live, *helperWindow);
        (void)workspace->hide(target);
        const ProbeWindowHandle handle = *helperWindow;
        const Condition settledAway = [&, handle] {
            return sight(target) == ApplicationSight::hidden &&
                   WindowControlProbeSupport::isMinimized(live, handle) ==
                       std::optional<bool>(true);
        };
        const bool settled = co_await pollUntil(&executor, settledAway);

        // ac5: Show All Windows.
        if (!settled) {
            report.unmeasured("ac5-choosing-show-all-windows-brings-every-window-forward",
                              "the helper's window would not settle hidden and minimized before "
                              "the drive");
            (void)workspace->unhide(target);
        } else {
            fired = co_await fireRow(bar, editor, "Show All Windows");
            co_await probePause(executor, firedWait);
            const Condition forward = [&, handle] {
                return sight(target) == ApplicationSight::shown &&
                       WindowControlProbeSupport::isMinimized(live, handle) ==
                           std::optional<bool>(false);
            };
            seen = co_await pollUntil(&executor, forward);
            report.criterion("ac5-choosing-show-all-windows-brings-every-window-forward",
                             fired && seen,
                             std::string("fired=") + truthText(fired) + " " +
                                 sightDetail(sight(target)) + " minimized=" +
                                 applicationVerbsOptionalText(
                                     WindowControlProbeSupport::isMinimized(live, handle)));
        }

        // ac7: an application that offers no menus of its own still carries the block.
        // The program itself is the application that supplies no menu of its own: its process
        // as the workspace names it, or the application that stands in for it on a staged
        // desktop.
        const auto self = workspace->runningApplication(selfPID);
        const auto ownApplication =
            self && self->bundleID ? self->bundleID : runningIdentifier(*workspace, ownID);
        if (!ownApplication) {
            report.unmeasured(
                "ac7-an-application-supplying-no-menu-of-its-own-still-carries-the-block",
                "the program's own process is not among the running applications");
        } else {
            titles = co_await itemMenuTitles(bar, *ownApplication, true);
            report.criterion(
                "ac7-an-application-supplying-no-menu-of-its-own-still-carries-the-block",
                carriesAll(titles, {"Hide", "Hide Others", "Show in Files", "Show All Windows"}),
                "titles=" + quotedTitleList(titles));
        }

        // ac8: the block stands below the item's own rows.
        titles = co_await itemMenuTitles(bar, editor, false);
        report.criterion("ac8-the-block-sits-below-the-items-own-primary-verbs",
                         blockSitsBelow(titles, {"Activate", "Minimize", "Close"},
                                        {"Hide", "Show", "Hide Others"}),
                         "titles=" + quotedTitleList(titles));

        // ac6: each verb switched off leaves no row and no gap, and comes back.
        const auto baseline = co_await itemMenuTitles(bar, editor, false);
        for (const auto verb : ApplicationVerbs::all()) {
            if (verb == ApplicationVerb::show) {
                continue;
            }
            const auto key = ApplicationVerbVisibility::configKey(verb);
            driving::writeSetting(*bar, extension, key, "false");
            co_await probePause(executor, settingsWait);
            titles = co_await itemMenuTitles(bar, editor, false);
            const auto expected = expectedWithout(baseline, {ApplicationVerbs::menuTitle(verb)});
            report.criterion("ac6-turning-off-" + ApplicationVerbs::rawValue(verb) +
                                 "-leaves-no-row-and-no-gap",
                             titles == expected, "titles=" + quotedTitleList(titles));
            driving::writeSetting(*bar, extension, key, "true");
            co_await probePause(executor, settingsWait);
        }
        titles = co_await itemMenuTitles(bar, editor, false);
        report.criterion("ac6-turning-a-verb-back-on-restores-its-row", titles == baseline,
                         "titles=" + quotedTitleList(titles));

        (void)workspace->hide(target);
        (void)co_await pollUntil(&executor, isHidden);
        const auto hiddenBaseline = co_await itemMenuTitles(bar, editor, false);
        const auto showKey = ApplicationVerbVisibility::configKey(ApplicationVerb::show);
        driving::writeSetting(*bar, extension, showKey, "false");
        co_await probePause(executor, settingsWait);
        titles = co_await itemMenuTitles(bar, editor, false);
        report.criterion("ac6-turning-off-show-leaves-no-row-and-no-gap",
                         titles == expectedWithout(hiddenBaseline, {"Show"}),
                         "titles=" + quotedTitleList(titles));
        driving::writeSetting(*bar, extension, showKey, "true");
        co_await probePause(executor, settingsWait);
        (void)workspace->unhide(target);
        (void)co_await pollUntil(&executor, isShown);

        for (const auto verb : ApplicationVerbs::all()) {
            driving::writeSetting(*bar, extension, ApplicationVerbVisibility::configKey(verb),
                                  "false");
        }
        co_await probePause(executor, settingsWait);
        titles = co_await itemMenuTitles(bar, editor, false);
        const auto every = verbTitles();
        bool carriesNone = true;
        for (const auto& title : every) {
            carriesNone = carriesNone && !carries(titles, title);
        }
        report.criterion("ac6-every-verb-off-leaves-the-menu-carrying-none-of-them",
                         carriesNone && titles == expectedWithout(baseline, setOf(every)),
                         "titles=" + quotedTitleList(titles));
        for (const auto verb : ApplicationVerbs::all()) {
            driving::writeSetting(*bar, extension, ApplicationVerbVisibility::configKey(verb),
                                  "true");
        }
        co_await probePause(executor, settingsWait);
    }

    for (const auto pid : helpers) {
        if (spawner.stillRunsAsLaunched(pid)) {
            (void)workspace->unhide(pid);
        }
    }
    for (const auto pid : helpers) {
        co_await spawner.terminateDisposableProcess(pid);
    }
    stopBar();
    if (!report.passed()) {
        report.endWith("FAIL APPLICATION-VERBS failed: " + joinedTexts(report.failures()), 1);
        co_return;
    }
    if (!report.measuredAnything()) {
        report.finishUnmeasured(applicationVerbsTag, "no criterion was measured");
        co_return;
    }
    const auto& unmeasured = report.unmeasuredCriteria();
    report.endWith("OK APPLICATION-VERBS every driven criterion held. unmeasured: " +
                       (unmeasured.empty() ? std::string("none") : joinedTexts(unmeasured)) +
                       ". blind spot: no leg sweeps the live running set",
                   0);
}

} // namespace

void runApplicationVerbsProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveApplicationVerbs, probe).detach();
}

} // namespace vorlane::probes
