// The document drop probe: its set-up, the hover, refusal, open and stateless legs, the order of
// all legs, and the report.
#include "Probes/FileItems/DocumentDropProbe.h"

#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Interaction/DropTargetMarkVisibility.h"
#include "Hosting/Services/Grants.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/FileItems/DocumentDropChecks.h"
#include "Probes/FileItems/DocumentDropDriving.h"
#include "Probes/FileItems/DocumentDropLegs.h"
#include "Probes/FileItems/FileItemProbeKit.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/ShellDriving.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace vorlane::probes {

namespace DocumentDrop {

namespace {

using namespace std::chrono_literals;

// How long the instances the probe's drops started have to quit when asked, before they are
// ended at once.
constexpr platform::Duration quitGrace = 3s;
constexpr platform::Duration quitPoll = 100ms;

constexpr std::string_view runningBeforeReason =
    "the accepting application was already running before the probe started";
constexpr std::string_view launcherPinReason =
    "the fixture bar registers no launcher source, so the pinned-application kind is covered by "
    "its trait declaration in the headless suite rather than driven here";

// A 1 x 1 picture with four 8-bit samples, the pixel as allocated (all zero).
std::optional<std::vector<std::uint8_t>> onePixelPng() {
    return platform::pngBytes(platform::Bitmap::blank(1, 1, 1.0));
}

void writeFixtures(const std::filesystem::path& folder) {
    for (const auto& file : textFixtures()) {
        try {
            platform::writeFileAtomically(folder / file.name, std::string_view(file.content));
        } catch (const std::exception&) {
            // A fixture that cannot be written fingerprints "absent", which no file check passes.
        }
    }
    if (const auto png = onePixelPng()) {
        try {
            platform::writeFileAtomically(folder / std::string(imageFixture), *png);
        } catch (const std::exception&) {
        }
    }
}

WindowInfo fixtureWindow(std::string_view name, std::string_view title, std::string_view bundleID) {
    return makeDragProbeWindow(std::string(name), std::string(title), std::string(bundleID));
}

// The instances of an application running now that did not run at set-up: the ones the probe's
// own drops started, each with its start time, so that only that process is ever signalled.
std::vector<DisposableInstance> startedSince(const DropRun& run, std::string_view bundleID,
                                             const std::vector<std::int32_t>& atStart) {
    std::vector<DisposableInstance> started;
    for (const auto pid : runningPIDs(run, bundleID)) {
        if (std::find(atStart.begin(), atStart.end(), pid) == atStart.end()) {
            started.push_back(DisposableInstance{pid, std::string(bundleID),
                                                 run.desktop.workspace->processStartTime(pid)});
        }
    }
    return started;
}

// Asks each instance the probe started to quit, gives them 3 s, and ends those still running at
// once. An instance the user had open before the probe is never touched, nor a process that took
// an ended instance's identifier.
platform::Task<void> endStartedInstances(DropRun run, std::vector<DisposableInstance> instances) {
    const auto workspace = run.desktop.workspace;
    if (!workspace || instances.empty()) {
        co_return;
    }
    const auto ours = [&](const DisposableInstance& instance) {
        return stillRunsAsLaunched(*workspace, instance);
    };
    for (const auto& instance : instances) {
        if (ours(instance)) {
            (void)workspace->terminate(instance.pid);
        }
    }
    const auto deadline = run.executor->now() + quitGrace;
    while (std::any_of(instances.begin(), instances.end(), ours) &&
           run.executor->now() < deadline) {
        co_await probePause(*run.executor, quitPoll);
    }
    for (const auto& instance : instances) {
        if (ours(instance)) {
            (void)workspace->forceTerminate(instance.pid);
        }
    }
}

// The application opens the files when asked directly, the way a drop hands them over.
platform::Task<bool> openDirectly(DropRun run, std::vector<std::string> names,
                                  std::string bundleID) {
    auto urls = fixtureURLs(run, names);
    const bool accepted =
        co_await driving::openFilesInApplication(*run.bar, std::move(urls), std::move(bundleID));
    co_return accepted;
}

// The identities of the fixture's three items.
struct DocumentDropFixture {
    std::string accepting;
    std::string refusing;
    std::string gone;
};

// Legs 1 and 2: the accepting item alone takes the hover, the refusing one refuses, and every
// mark goes with the drag.
platform::Task<void> runHoverAndRefusalLegs(DropRun run, DocumentDropFixture fixture,
                                            bool viewerRanAtStart) {
    auto& report = *run.report;
    auto& bar = *run.bar;
    const std::vector<std::string> one = {fixtureURL(run, "drop-one.txt")};
    const auto acceptingCentre = centreOf(*run.bar, fixture.accepting);
    co_await hoverFiles(run, one, acceptingCentre);
    const auto hovered =
        hoverAccepted(markOf(bar, fixture.accepting), marksOfOthers(bar, fixture.accepting));
    report.criterion("ac3", hovered.passed, hovered.detail);
    writeProbeEvidenceImage(report, run.bar.get(), run.folder, "ac3-accepts");

    const auto refusingCentre = centreOf(*run.bar, fixture.refusing);
    const unsigned operation = dragMove(bar, one, refusingCentre);
    RefusalReading refusalReading;
    refusalReading.refusingMark = markOf(bar, fixture.refusing);
    refusalReading.acceptingMark = markOf(bar, fixture.accepting);
    writeProbeEvidenceImage(report, run.bar.get(), run.folder, "ac4-refuses");
    const std::vector<std::string> before = {fileFingerprint(run.folder / "drop-one.txt")};
    refusalReading.dropTaken = dragDrop(bar, one, refusingCentre);
    co_await probePause(*run.executor, dropSettle);
    const std::vector<std::string> after = {fileFingerprint(run.folder / "drop-one.txt")};
    refusalReading.fileUnchanged = everyFileUnchanged(before, after);
    refusalReading.refusingAppStayedOff =
        viewerRanAtStart || !applicationRuns(run, refusingBundleID);
    const auto refused = refusal(refusalReading);
    report.criterion("ac4", refused.passed, refused.detail);
    const auto badge = refusalBadge(operation);
    report.criterion("ac4-badge", badge.passed, badge.detail);
    dragEnd(bar, refusingCentre);
    co_await probePause(*run.executor, dropSettle);
    const auto cleared = teardown(renderedMarks(bar));
    report.criterion("ac4-teardown", cleared.passed, cleared.detail);
}

// Legs 3 to 5: drops on the accepting item open their documents. Each window is looked for right
// after the bar's drop, before anything else could open the document.
platform::Task<void> runOpenLegs(DropRun run, DocumentDropFixture fixture) {
    auto& report = *run.report;
    const std::string accepting(acceptingBundleID);

    const std::vector<std::string> first = {"drop-one.txt"};
    const auto launched = co_await dropFilesOnItem(run, fixture.accepting, first);
    const std::string firstName = "drop-one.txt";
    const auto firstShown = co_await measureDocumentShown(run, firstName);
    const auto started = launchedByDrop(launched.dropTaken, applicationRuns(run, accepting));
    report.criterion("ac2", started.passed, started.detail);
    report.criterion("ac2-file-untouched", launched.everyFileUnchanged,
                     "the dropped file is byte-identical");
    reportDocumentShown(report, "ac2-document-shown", firstShown);

    const std::vector<std::string> second = {"drop-two.txt"};
    const auto running = co_await dropFilesOnItem(run, fixture.accepting, second);
    const std::string secondName = "drop-two.txt";
    const auto secondShown = co_await measureDocumentShown(run, secondName);
    const bool secondOpened = co_await openDirectly(run, second, accepting);
    const auto opened = openedByDrop(running.dropTaken, secondOpened);
    report.criterion("ac1", opened.passed, opened.detail);
    report.criterion("ac1-file-untouched", running.everyFileUnchanged,
                     "the dropped file is byte-identical");
    reportDocumentShown(report, "ac1-document-shown", secondShown);

    const std::vector<std::string> pair = {"drop-three.txt", "drop-four.txt"};
    const auto both = co_await dropFilesOnItem(run, fixture.accepting, pair);
    const auto thirdShown = co_await measureDocumentShown(run, pair[0]);
    const auto fourthShown = co_await measureDocumentShown(run, pair[1]);
    const bool pairOpened = co_await openDirectly(run, pair, accepting);
    const auto openedBoth = openedByDrop(both.dropTaken, pairOpened);
    report.criterion("ac5", openedBoth.passed, openedBoth.detail);
    report.criterion("ac5-files-untouched", both.everyFileUnchanged,
                     "every dropped file is byte-identical");
    reportDocumentShown(report, "ac5-first-document-shown", thirdShown);
    reportDocumentShown(report, "ac5-second-document-shown", fourthShown);
}

// Legs 6 and 7: a payload that mixes text and an image is refused whole; an application
// installed nowhere refuses, and its neighbour still answers.
platform::Task<void> runMixedAndGoneLegs(DropRun run, DocumentDropFixture fixture) {
    auto& report = *run.report;
    auto& bar = *run.bar;
    const auto mixed = fixtureURLs(run, {"drop-one.txt", std::string(imageFixture)});
    const auto acceptingCentre = centreOf(*run.bar, fixture.accepting);
    co_await hoverFiles(run, mixed, acceptingCentre);
    const auto mixedMark = markOf(bar, fixture.accepting);
    const bool mixedTaken = dragDrop(bar, mixed, acceptingCentre);
    dragEnd(bar, acceptingCentre);
    co_await probePause(*run.executor, dropSettle);
    const auto wholeRefused = mixedPayload(mixedMark, mixedTaken);
    report.criterion("mixed-payload", wholeRefused.passed, wholeRefused.detail);

    const std::vector<std::string> one = {fixtureURL(run, "drop-one.txt")};
    const auto goneCentre = centreOf(*run.bar, fixture.gone);
    co_await hoverFiles(run, one, goneCentre);
    GoneReading reading;
    reading.goneMark = markOf(bar, fixture.gone);
    const std::vector<std::string> before = {fileFingerprint(run.folder / "drop-one.txt")};
    reading.dropTaken = dragDrop(bar, one, goneCentre);
    co_await probePause(*run.executor, dropSettle);
    const std::vector<std::string> after = {fileFingerprint(run.folder / "drop-one.txt")};
    reading.fileUnchanged = everyFileUnchanged(before, after);
    dragEnd(bar, goneCentre);
    co_await probePause(*run.executor, dropSettle);
    const std::vector<std::string> names = {"drop-one.txt"};
    const std::string gone(goneBundleID);
    const bool goneOpened = co_await openDirectly(run, names, gone);
    reading.openRefused = !goneOpened;
    const auto refusingCentre = centreOf(*run.bar, fixture.refusing);
    co_await hoverFiles(run, one, refusingCentre);
    reading.neighbourMark = markOf(bar, fixture.refusing);
    dragEnd(bar, refusingCentre);
    co_await probePause(*run.executor, dropSettle);
    const auto refused = goneRefuses(reading);
    report.criterion("ac8", refused.passed, refused.detail);
}

// Leg 12: the saved configuration carries the rule and nothing of the drops, and an item whose
// mark is hidden still takes the document.
platform::Task<void> runStatelessLeg(DropRun run) {
    auto& report = *run.report;
    auto& bar = *run.bar;
    driving::writeSetting(bar, std::string(hostOwner),
                          std::string(DropTargetMarkVisibility::configKey), "false");
    driving::requestConfigurationWrite(bar);
    co_await probePause(*run.executor, dropSettle);
    const auto file = ConfigStore::url();
    std::function<std::optional<std::string>()> read = [file]() -> std::optional<std::string> {
        const auto bytes = ConfigStore::read(file);
        if (!bytes) {
            return std::nullopt;
        }
        return std::string(bytes->begin(), bytes->end());
    };
    const std::string ruleKey(DropTargetMarkVisibility::configKey);
    (void)co_await pollConfiguration(*run.executor, read, ruleKey);
    const auto text = read();
    if (!text) {
        report.criterion("stateless", false,
                         "no written configuration to read at " + file.string());
        co_return;
    }
    report.fact("PROBE stateless-file: " + file.string());
    const auto verdict = stateless(statelessReading(*text, run.folder.string()));
    report.criterion("stateless", verdict.passed, verdict.detail);

    std::string target;
    if (rendersItem(bar, acceptingIdentity)) {
        target = acceptingIdentity;
    } else if (rendersItem(bar, acceptingGroupIdentity)) {
        target = acceptingGroupIdentity;
    }
    if (target.empty()) {
        report.criterion("mark-off", false, "no rendered item carries the accepting application");
        co_return;
    }
    const std::vector<std::string> one = {fixtureURL(run, "drop-one.txt")};
    const auto centre = centreOf(*run.bar, target);
    (void)dragEnter(bar, one, centre);
    co_await probePause(*run.executor, dropSettle);
    const auto mark = markOf(bar, target);
    const bool taken = dragDrop(bar, one, centre);
    dragEnd(bar, centre);
    co_await probePause(*run.executor, dropSettle);
    const auto off = markOff(mark, taken);
    report.criterion("mark-off", off.passed, off.detail);
}

platform::Task<void> finish(DropRun run, std::vector<std::int32_t> editorsAtStart,
                            std::vector<std::int32_t> viewersAtStart) {
    auto started = startedSince(run, acceptingBundleID, editorsAtStart);
    const auto viewers = startedSince(run, refusingBundleID, viewersAtStart);
    started.insert(started.end(), viewers.begin(), viewers.end());
    co_await endStartedInstances(run, started);
    auto& report = *run.report;
    report.finishStoppingController(tag, report.passed(), fileItemVerdictSummary(report, true),
                                    probeBarStopper(run.bar));
}

platform::Task<void> runProbe(ProbeRun probe) {
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    const bool asleep = allDisplaysAsleep();
    printDisplayAsleepPreflight(report, asleep);
    const bool trusted = LiveGrantReader().isGranted(GrantKind::axTrust);
    report.fact("PROBE ax-trusted: " + truthText(trusted));

    const auto evidence = probeEvidenceFolder(probe.launch, evidenceVariable, folderPrefix);
    if (!evidence.folder) {
        report.finishUnmeasured(tag, "no evidence folder to write the fixtures into: " +
                                         evidence.refusal);
        co_return;
    }
    writeFixtures(*evidence.folder);

    DropRun run;
    run.report = &report;
    run.executor = &executor;
    run.desktop = probe.desktop;
    run.applications = probe.applications;
    if (!run.applications) {
        run.applications = platform::DesktopEntryDirectory::fromEnvironment();
    }
    run.folder = *evidence.folder;
    run.displayAsleep = asleep;
    run.trusted = trusted;
    const auto editorsAtStart = runningPIDs(run, acceptingBundleID);
    const auto viewersAtStart = runningPIDs(run, refusingBundleID);

    const std::vector<WindowInfo> records = {
        fixtureWindow("acceptsText", "Accepts Text", acceptingBundleID),
        fixtureWindow("refusesText", "Refuses Text", refusingBundleID),
        fixtureWindow("gone", "Gone", goneBundleID)};
    run.windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    run.bar = co_await makeProbeBarController(run.windows, spaces, false);
    if (!run.bar) {
        report.criterion("setup", false, "the fixture bar could not be built");
        co_await finish(run, editorsAtStart, viewersAtStart);
        co_return;
    }
    std::string rendered;
    for (const auto& identity : renderedIdentities(*run.bar)) {
        rendered += (rendered.empty() ? "" : ",") + identity;
    }
    report.fact("PROBE rendered: " + rendered);
    DocumentDropFixture fixture{std::string(acceptingIdentity), std::string(refusingIdentity),
                                std::string(goneIdentity)};
    if (!rendersItem(*run.bar, fixture.accepting) || !rendersItem(*run.bar, fixture.refusing) ||
        !rendersItem(*run.bar, fixture.gone)) {
        report.criterion("setup", false,
                         "the fixture bar rendered no item for one of the fixture windows");
        co_await finish(run, editorsAtStart, viewersAtStart);
        co_return;
    }

    const bool viewerRanAtStart = !viewersAtStart.empty();
    co_await runHoverAndRefusalLegs(run, fixture, viewerRanAtStart);
    if (editorsAtStart.empty()) {
        co_await runOpenLegs(run, fixture);
    } else {
        report.skippedAsUnmeasured("ac2", runningBeforeReason);
        report.skippedAsUnmeasured("ac1", runningBeforeReason);
        report.skippedAsUnmeasured("ac5", runningBeforeReason);
    }
    co_await runMixedAndGoneLegs(run, fixture);
    co_await runTrashLeg(run);
    co_await runPinLeg(run);
    co_await runAppGroupLeg(run);
    co_await runHoverSweepLeg(run);
    co_await runStatelessLeg(run);
    report.skippedAsUnmeasured("ac9-launcher-pin", launcherPinReason);
    co_await finish(run, editorsAtStart, viewersAtStart);
}

} // namespace

} // namespace DocumentDrop

void runDocumentDropProbe(const ProbeRun& probe) {
    using namespace DocumentDrop;
    platform::spawn(*probe.executor, &runProbe, probe).detach();
}

} // namespace vorlane::probes
