// The held document probe.
#include "Probes/FileItems/DocumentHoldProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/NoArgs.h"
#include "Engine/Resolution/NoResult.h"
#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Services/Grants.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/FileItems/FileItemProbeKit.h"
#include "Probes/FileItems/HeldItemProbeSupport.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/DragProbeReadings.h"
#include "Probes/Kit/FilesWindowProbeSupport.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FileUrl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <string>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view fixtureName = "held-report.txt";
constexpr std::string_view fixtureText = "held document fixture\n";
constexpr platform::Duration terminationPoll = 250ms;
constexpr platform::Duration politeQuitWait = 2s;
constexpr platform::Duration forcedQuitWait = 2s;

void writeFixture(const fs::path& path) {
    try {
        platform::writeFileAtomically(path, fixtureText);
    } catch (const std::exception&) {
        // The legs that need the file fail on their own criteria.
    }
}

std::vector<std::int32_t> editorPIDs(const platform::DesktopServices& desktop) {
    return desktop.workspace ? runningEditorPIDs(*desktop.workspace) : std::vector<std::int32_t>{};
}

// The titles of the windows of every running editor instance.
std::vector<std::string> editorWindowTitles(const platform::DesktopServices& desktop) {
    std::vector<std::string> titles;
    if (!desktop.workspace) {
        return titles;
    }
    std::set<std::string> asked;
    const std::string editor(editorBundleID);
    for (const auto& application : desktop.workspace->runningApplications()) {
        if (!application.bundleID || !namesSameApplication(application.bundleID, editor) ||
            !asked.insert(*application.bundleID).second) {
            continue;
        }
        const auto found = FilesWindowProbeSupport::axWindowTitles(desktop, *application.bundleID);
        titles.insert(titles.end(), found.begin(), found.end());
    }
    return titles;
}

// Whether an editor window names the file within 12 s.
platform::Task<bool> waitForEditorWindow(platform::DesktopServices desktop, std::string fileName,
                                         platform::Executor* executor) {
    const auto deadline = executor->now() + editorWindowDeadline;
    for (;;) {
        if (titlesNameFile(editorWindowTitles(desktop), fileName)) {
            co_return true;
        }
        if (executor->now() >= deadline) {
            co_return false;
        }
        co_await probePause(*executor, editorWindowPoll);
    }
}

platform::Task<void> waitForEnd(std::shared_ptr<platform::Workspace> workspace,
                                std::vector<DisposableInstance> instances, platform::Duration limit,
                                platform::Executor* executor) {
    const auto deadline = executor->now() + limit;
    for (;;) {
        const bool anyLeft =
            std::any_of(instances.begin(), instances.end(), [&](const auto& instance) {
                return stillRunsAsLaunched(*workspace, instance);
            });
        if (!anyLeft || executor->now() >= deadline) {
            co_return;
        }
        co_await probePause(*executor, terminationPoll);
    }
}

// Ends the editor instances that came up during the run.
platform::Task<void> endNewEditors(platform::DesktopServices desktop,
                                   std::vector<std::int32_t> before, platform::Executor* executor) {
    auto fresh = newProcessIDs(before, editorPIDs(desktop));
    auto workspace = desktop.workspace;
    co_await endProcesses(std::move(workspace), std::move(fresh), executor);
}

// The verdict once the bar has stopped and the editors the run opened have ended; the stores are
// restored by the finish, after the bar.
void conclude(ProbeReport& report) {
    report.finishStoppingController(documentHoldTag, report.passed(),
                                    fileItemVerdictSummary(report, true), {});
}

platform::Task<void> driveDocumentHold(ProbeRun probe) {
    ProbeReport report(probe.output);
    auto* executor = probe.executor;
    printDisplayAsleepPreflight(report);

    const auto evidence =
        probeEvidenceFolder(probe.launch, documentHoldDirVariable, "vorlane-document-hold");
    if (!evidence.folder) {
        report.finishUnmeasured(documentHoldTag, evidence.missingReason());
        co_return;
    }
    const fs::path folder = *evidence.folder;
    const fs::path reportPath = folder / fixtureName;
    if (!fixturePathsInside(folder, {reportPath})) {
        report.failEarly(documentHoldTag, "the fixture document lies outside the evidence folder");
        co_return;
    }
    writeFixture(reportPath);

    const auto editorsBefore = editorPIDs(probe.desktop);
    const bool editorWasRunning = !editorsBefore.empty();

    const auto windows = fileItemFixtureWindows(documentHoldProbeNumber, 2);
    const auto controller = co_await makeFileItemFixtureBar(windows);
    if (!controller) {
        report.failEarly(documentHoldTag, "the stage could not build a fixture bar",
                         probe.output.restoreStores);
        co_return;
    }
    const auto stop = probeBarStopper(controller);
    auto& bar = *controller;
    report.fact("PROBE rendered: " + renderedIdentityLine(bar));

    const auto viewA = barItemView(bar, "probe.drag.a");
    const auto viewB = barItemView(bar, "probe.drag.b");
    if (missingFixtureItemView(bar, windows) || !viewA || !viewB) {
        report.criterion("setup", false,
                         "the fixture bar rendered no item for one of the fixture windows");
        stop();
        conclude(report);
        co_return;
    }
    const std::string sourceID = builtin::documentSource;
    if (!hasMembershipSource(bar, sourceID)) {
        report.criterion("wired", false,
                         "no document source registered under BarController.documentSourceID");
        stop();
        conclude(report);
        co_return;
    }
    const bool vertical = inspection::barEdge(bar).orientation == Orientation::vertical;
    const auto dropPoint = pointBetweenItems(viewA->frame, viewB->frame, vertical);

    // Leg 1: the hold by a drop between the two items.
    const ItemIdentity identity = DocumentSource::identity(reportPath.string());
    const std::string heldPath = reportPath.string();
    const std::string fileURL = FileUrl::fromPath(heldPath);
    const auto drop = co_await dropFileBetweenItems(controller, fileURL, dropPoint, executor);
    const auto pins = globalPins(bar, sourceID);
    const bool pinned =
        std::find(pins.added.begin(), pins.added.end(), identity) != pins.added.end();
    report.criterion("br1-pin", !drop.anyMarked && drop.dropTaken && pinned,
                     std::string("nothingMarked=") + (drop.anyMarked ? "false" : "true") +
                         " dropTaken=" + (drop.dropTaken ? "true" : "false") +
                         " pinned=" + identityList(pins.added));
    const auto placement = globalPlacement(bar, sourceID, identity);
    report.criterion("br1-ordinal", isPinnedPlacement(placement),
                     "the pin also wrote a placement override at the drop's own ordinal: " +
                         placementText(placement));
    co_await refreshAndSettle(controller, executor);
    report.criterion("br1-renders", barItemView(bar, identity.token).has_value(),
                     "the held document renders as a bar item");
    writeProbeEvidenceImage(report, &bar, folder, "br1-held-between-a-and-b");

    // Leg 2: where the hold is kept.
    const auto stored =
        co_await awaitStoredHold(controller, executor, sourceID, identity, heldPath);
    report.criterion("state-not-config", stored.passes(), stored.detail("document:"));

    // Leg 3: the held document whose file is gone.
    std::error_code ignored;
    fs::remove(reportPath, ignored);
    co_await refreshAndSettle(controller, executor);
    const auto missing = co_await resolvedBarItem(controller, identity);
    const auto title = iconTitle(missing);
    report.criterion("br5-missing", title && title->find("missing") != std::string::npos,
                     "title after the file was removed: " + title.value_or("nil"));
    writeFixture(reportPath);
    co_await refreshAndSettle(controller, executor);

    // Leg 4: the document opens in its application.
    const std::string fileName(fixtureName);
    if (editorWasRunning) {
        report.skippedAsUnmeasured("br3-open",
                                   "Fixture Editor was already running before the probe started");
    } else if (!LiveGrantReader().isGranted(GrantKind::axTrust)) {
        report.skippedAsUnmeasured("br3-open", "this build holds no accessibility grant, so "
                                               "another application's window titles cannot be "
                                               "read");
    } else {
        const auto held = co_await resolvedBarItem(controller, identity);
        if (held) {
            const auto capabilities = held->capabilities;
            const NoArgs none;
            try {
                (void)co_await capabilities.invoke<NoArgs, NoResult>(CapabilityKeys::activate,
                                                                     none);
            } catch (const platform::CancellationError&) {
                throw;
            } catch (const std::exception&) {
                // An activation that failed opens no window, which the wait shows.
            }
        }
        const bool opened = co_await waitForEditorWindow(probe.desktop, fileName, executor);
        report.criterion("br3-open", opened,
                         "a Fixture Editor window for " + fileName + " appeared after activate");
    }

    // Leg 5: the feature's own on/off setting.
    const std::string documentsID = builtin::documents;
    const auto toggled =
        co_await toggleHeldFeature(controller, executor, documentsID, sourceID, identity);
    report.criterion("configurable", toggled.leavesAndReturns() && toggled.pinUntouched,
                     std::string("hiddenWhenOff=") + (toggled.hiddenWhenOff ? "true" : "false") +
                         " shownAgainWhenOn=" + (toggled.shownAgainWhenOn ? "true" : "false") +
                         " pinUntouched=" + (toggled.pinUntouched ? "true" : "false"));

    stop();
    co_await endNewEditors(probe.desktop, editorsBefore, executor);
    conclude(report);
}

} // namespace

platform::Task<void> endProcesses(std::shared_ptr<platform::Workspace> workspace,
                                  std::vector<std::int32_t> pids, platform::Executor* executor) {
    if (!workspace || pids.empty()) {
        co_return;
    }
    std::vector<DisposableInstance> instances;
    for (const auto pid : pids) {
        const auto application = workspace->runningApplication(pid);
        const auto started = workspace->processStartTime(pid);
        if (application && application->bundleID && started) {
            instances.push_back(DisposableInstance{pid, *application->bundleID, started});
        }
    }
    for (const auto& instance : instances) {
        if (stillRunsAsLaunched(*workspace, instance)) {
            (void)workspace->terminate(instance.pid);
        }
    }
    co_await waitForEnd(workspace, instances, politeQuitWait, executor);
    for (const auto& instance : instances) {
        if (stillRunsAsLaunched(*workspace, instance)) {
            (void)workspace->forceTerminate(instance.pid);
        }
    }
    co_await waitForEnd(workspace, instances, forcedQuitWait, executor);
}

void runDocumentHoldProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveDocumentHold, probe).detach();
}

} // namespace vorlane::probes
