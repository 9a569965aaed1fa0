// The synthetic input stage: its two modes and the lines they print.
#include "Probes/System/SyntheticInputStage.h"

#include "Hosting/Services/WindowControl.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Support/WindowControlProbeSupport.h"
#include "Probes/Support/WindowProbeSupport.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

namespace vorlane::probes {

namespace SyntheticStage {

namespace {

// The digits after an optional sign, as a 64-bit value; none for anything else or past 2^63.
std::optional<std::int64_t> signedDecimal(std::string_view text, bool minusAllowed) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || (minusAllowed && text.front() == '-'))) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size() ||
        magnitude > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    const auto value = std::int64_t(magnitude);
    return negative ? -value : value;
}

} // namespace

std::optional<std::int32_t> parsePID(const std::optional<std::string>& text) {
    const auto value = text ? signedDecimal(*text, true) : std::nullopt;
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return std::int32_t(*value);
}

std::optional<std::uint32_t> parseWindowNumber(const std::optional<std::string>& text) {
    const auto value = text ? signedDecimal(*text, false) : std::nullopt;
    if (!value || *value > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return std::uint32_t(*value);
}

std::string stagedLine(std::int32_t pid, std::uint32_t window,
                       const std::optional<std::string>& title,
                       const std::optional<std::string>& originalFrontmost) {
    return "STAGED pid=" + std::to_string(pid) + " window=" + std::to_string(window) +
           " title=" + title.value_or("nil") +
           " originalFrontmost=" + originalFrontmost.value_or("none");
}

std::string readingsLine(const StageTeardownReadings& readings) {
    return "readings: windowStillPresent=" + truthText(readings.windowStillPresent) +
           " spaceCount=" + std::to_string(readings.spaceCountBefore) + "->" +
           std::to_string(readings.spaceCountAfter) +
           " frontmost=" + readings.frontmostBundleIDAfter.value_or("nil") +
           " original=" + readings.originalFrontmostBundleID.value_or("unknown");
}

std::string teardownVerdictLine(const StageTeardownVerdict& verdict) {
    if (verdict.ok()) {
        return "SYNTHETIC-STAGE TEARDOWN: OK";
    }
    std::vector<std::string> words;
    if (!verdict.noResidualWindow) {
        words.emplace_back("residual-window");
    }
    if (!verdict.noSpaceChange) {
        words.emplace_back("space-count-changed");
    }
    if (!verdict.noActivationResidue) {
        words.emplace_back("activation-residue");
    }
    return "SYNTHETIC-STAGE TEARDOWN: FAIL " + joinedTexts(words, ",");
}

} // namespace SyntheticStage

namespace {

using namespace std::chrono_literals;

constexpr int windowAttempts = 4;
constexpr platform::Duration pressPause = 800ms;
constexpr platform::Duration windowDeadline = 3s;
constexpr platform::Duration windowPoll = 250ms;
constexpr platform::Duration frontmostSettle = 500ms;
constexpr platform::Duration quitWait = 2s;
constexpr platform::Duration quitPoll = 250ms;
constexpr platform::Duration teardownSettle = 500ms;
constexpr platform::Size stageSize{420, 320};

LiveDesktop liveDesktopOf(const ProbeRun& probe) {
    return LiveDesktop{probe.desktop, std::make_shared<WindowEnumeration>(probe.desktop),
                       std::make_shared<SpaceEnumeration>(probe.desktop.spaces)};
}

// The window numbers of the editor's on-screen windows, of any of its instances, in the window
// list's order.
std::vector<std::uint32_t> editorWindowNumbers(const LiveDesktop& live) {
    std::vector<std::uint32_t> numbers;
    for (const auto& record : live.windows->onScreenRecords()) {
        if (namesSameApplication(record.ownerBundleID, std::string(editorBundleID))) {
            numbers.push_back(record.cgWindowID);
        }
    }
    return numbers;
}

std::optional<std::string> frontmostBundleID(const platform::Workspace& workspace) {
    const auto front = workspace.frontmostApplication();
    return front ? front->bundleID : std::nullopt;
}

std::optional<std::uint32_t> firstNewWindow(const std::vector<std::uint32_t>& now,
                                            const std::vector<std::uint32_t>& before) {
    for (const auto number : now) {
        if (std::find(before.begin(), before.end(), number) == before.end()) {
            return number;
        }
    }
    return std::nullopt;
}

struct StageWindow {
    std::int32_t pid = 0;
    std::uint32_t window = 0;
};

// A new editor instance and the first editor window that was not on screen before it, pressing
// File > New up to four times; the instance is asked to quit when no window came.
platform::Task<std::optional<StageWindow>>
spawnStageWindow(ProbeRun probe, DisposableWindowSpawner spawner, LiveDesktop live) {
    platform::Executor& executor = *probe.executor;
    const std::string editor(editorBundleID);
    const auto before = editorWindowNumbers(live);
    const auto pid = co_await spawner.spawnDisposableAXWindow(editor, editor);
    if (!pid) {
        co_return std::nullopt;
    }
    for (int attempt = 1; attempt <= windowAttempts; ++attempt) {
        co_await probePause(executor, pressPause);
        (void)WindowControlProbeSupport::pressMenuItem(live, *pid, std::string(editorMenuTitle),
                                                       std::string(editorNewItemTitle));
        const auto deadline = executor.now() + windowDeadline;
        for (;;) {
            if (const auto window = firstNewWindow(editorWindowNumbers(live), before)) {
                co_return StageWindow{*pid, *window};
            }
            if (executor.now() >= deadline) {
                break;
            }
            co_await probePause(executor, windowPoll);
        }
    }
    if (spawner.stillRunsAsLaunched(*pid)) {
        (void)probe.desktop.workspace->terminate(*pid);
    }
    co_return std::nullopt;
}

platform::Task<void> stageDisposableWindow(ProbeRun probe) {
    ProbeReport report(probe.output);
    const auto workspace = probe.desktop.workspace;
    if (!workspace || !probe.executor) {
        report.endWith("SYNTHETIC-STAGE: no disposable window appeared", 1);
        co_return;
    }
    const LiveDesktop live = liveDesktopOf(probe);
    const auto original = frontmostBundleID(*workspace);
    std::shared_ptr<platform::ApplicationDirectory> applications = probe.applications;
    if (!applications) {
        applications = platform::DesktopEntryDirectory::fromEnvironment();
    }
    if (probe.launchingThroughDesktop) {
        applications = probe.launchingThroughDesktop(applications);
    }
    DisposableWindowSpawner spawner(workspace, launchThroughApplications(applications),
                                    *probe.executor);
    const auto stage = co_await spawnStageWindow(probe, spawner, live);
    if (!stage) {
        report.endWith("SYNTHETIC-STAGE: no disposable window appeared", 1);
        co_return;
    }
    (void)WindowControlProbeSupport::makeAppFrontmost(live, stage->pid);
    co_await probePause(*probe.executor, frontmostSettle);
    if (const auto handle = WindowControlProbeSupport::resolveWindow(live, stage->pid)) {
        WindowControlProbeSupport::raise(live, *handle);
        (void)WindowControlProbeSupport::setSize(live, *handle, stageSize);
    }
    const auto title = WindowProbeSupport::axTitleOfFirstStandardWindow(live, stage->pid);
    report.endWith(SyntheticStage::stagedLine(stage->pid, stage->window, title, original), 0);
}

// Whether the instance has ended (or its identifier names another process) within `timeout`,
// looked at every 250 ms.
platform::Task<bool> endedWithin(platform::Executor& executor, const platform::Workspace& workspace,
                                 DisposableInstance instance, platform::Duration timeout) {
    const auto deadline = executor.now() + timeout;
    for (;;) {
        if (!stillRunsAsLaunched(workspace, instance)) {
            co_return true;
        }
        if (executor.now() >= deadline) {
            co_return false;
        }
        co_await probePause(executor, quitPoll);
    }
}

platform::Task<void> tearDownSyntheticStage(ProbeRun probe) {
    ProbeReport report(probe.output);
    const auto pid = SyntheticStage::parsePID(probe.launch.variable(stagePIDVariable));
    if (!pid) {
        report.endWith("SYNTHETIC-STAGE: VORLANE_STAGE_PID missing", 1);
        co_return;
    }
    const auto workspace = probe.desktop.workspace;
    if (!workspace || !probe.executor) {
        report.endWith("SYNTHETIC-STAGE: VORLANE_STAGE_PID names no stage instance", 2);
        co_return;
    }
    const auto original = probe.launch.variable(stageOriginalFrontmostVariable);
    const auto window =
        SyntheticStage::parseWindowNumber(probe.launch.variable(stageWindowVariable));
    const std::string editor(editorBundleID);

    // Only an editor instance is ever asked to end, and only while its identifier still names
    // the process the teardown found; one that has ended already leaves nothing to end.
    std::optional<DisposableInstance> instance;
    if (const auto running = workspace->runningApplication(*pid)) {
        if (!namesSameApplication(running->bundleID, editor)) {
            report.endWith("SYNTHETIC-STAGE: VORLANE_STAGE_PID names no stage instance", 2);
            co_return;
        }
        instance = DisposableInstance{*pid, *running->bundleID, workspace->processStartTime(*pid)};
        if (!instance->startTime) {
            report.endWith("SYNTHETIC-STAGE: VORLANE_STAGE_PID names no stage instance", 2);
            co_return;
        }
    }

    const LiveDesktop live = liveDesktopOf(probe);
    const auto spacesBefore = WindowProbeSupport::orderedSpaceEntries(live).size();
    if (instance && stillRunsAsLaunched(*workspace, *instance)) {
        (void)workspace->terminate(*pid);
        if (!co_await endedWithin(*probe.executor, *workspace, *instance, quitWait) &&
            stillRunsAsLaunched(*workspace, *instance)) {
            (void)workspace->forceTerminate(*pid);
            (void)co_await endedWithin(*probe.executor, *workspace, *instance, quitWait);
        }
    }
    co_await probePause(*probe.executor, teardownSettle);

    StageTeardownReadings readings;
    const auto windows = editorWindowNumbers(live);
    readings.windowStillPresent =
        window ? std::find(windows.begin(), windows.end(), *window) != windows.end()
               : !windows.empty();
    readings.spaceCountBefore = std::int64_t(spacesBefore);
    readings.spaceCountAfter = std::int64_t(WindowProbeSupport::orderedSpaceEntries(live).size());
    readings.frontmostBundleIDAfter = frontmostBundleID(*workspace);
    readings.disposableBundleID = editor;
    readings.originalFrontmostBundleID = original;
    report.fact(SyntheticStage::readingsLine(readings));

    auto verdict = SyntheticStageVerdict::evaluate(readings);
    // The workspace names the editor by its desktop entry, which the verdict's plain comparison
    // would tell apart from the editor.
    verdict.noActivationResidue =
        !namesSameApplication(readings.frontmostBundleIDAfter, readings.disposableBundleID);
    report.endWith(SyntheticStage::teardownVerdictLine(verdict), verdict.ok() ? 0 : 1);
}

platform::Task<void> driveSyntheticStage(ProbeRun probe) {
    platform::assertMainThread("SyntheticInputStage.run");
    const auto mode = probe.launch.variable(syntheticStageVariable);
    if (mode && *mode == "present") {
        co_await stageDisposableWindow(std::move(probe));
    } else if (mode && *mode == "teardown") {
        co_await tearDownSyntheticStage(std::move(probe));
    } else {
        ProbeReport report(probe.output);
        report.endWith("SYNTHETIC-STAGE: unknown mode", 1);
    }
}

} // namespace

void runSyntheticStage(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveSyntheticStage, run).detach();
}

} // namespace vorlane::probes
