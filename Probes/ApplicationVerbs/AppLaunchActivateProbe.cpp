// The launch and activate probe.
#include "Probes/ApplicationVerbs/AppLaunchActivateProbe.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/CapabilitySet.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Hosting/Services/LiveAppService.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Support/WindowControlProbeSupport.h"
#include "Sources/Applications/LauncherSource.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto pollInterval = 200ms;
constexpr auto launchWait = 10s;
constexpr auto frontmostWait = 3s;
constexpr auto windowWait = 5s;
constexpr auto legWait = 5s;
constexpr auto terminationWait = 5s;
constexpr auto stillRespondsWait = 10s;

constexpr std::string_view verdictName = "APP LAUNCH ACTIVATE PROBE";
constexpr std::string_view appLaunchAlreadyRunning =
    "the disposable target already running before the probe started, not touching it";
constexpr std::string_view neverCameUp =
    "the disposable target never came up, cannot exercise the already-running leg";
constexpr std::string_view runningByThen =
    "the disposable target was already running by then, skipped the re-check";
constexpr std::string_view noFixture = "could not construct the refuses-to-launch fixture";
constexpr std::string_view unresolved =
    "fixture registered but did not resolve through urlForApplication";

// The membership the launcher source lists: whatever the probe sets before each lookup.
class StubReader final : public MembershipReader {
public:
    MembershipOverride override = MembershipOverride::none();

    MembershipOverride current() const override { return override; }
};

// The installed applications with the probe's scratch applications folder in front, so the
// refusing entry written there is found (and launched) through a real desktop entry on every
// stage; every other identifier is the program's own.
class ScratchFirstApplications final : public platform::ApplicationDirectory {
public:
    ScratchFirstApplications(std::shared_ptr<platform::DesktopEntryDirectory> scratch,
                             std::shared_ptr<platform::ApplicationDirectory> program)
        : scratch_(std::move(scratch)), program_(std::move(program)) {}

    std::optional<platform::InstalledApplicationEntry>
    lookup(const std::string& applicationID) const override {
        if (auto entry = scratch_->lookup(applicationID)) {
            return entry;
        }
        return program_->lookup(applicationID);
    }
    platform::LaunchResult launch(const std::string& applicationID) override {
        if (scratch_->entryPath(applicationID)) {
            return scratch_->launch(applicationID);
        }
        return program_->launch(applicationID);
    }
    std::shared_ptr<platform::Disposable> observeChanges(std::function<void()> handler) override {
        return program_->observeChanges(std::move(handler));
    }
    std::vector<platform::ApplicationAction>
    actions(const std::string& applicationID) const override {
        return program_->actions(applicationID);
    }

private:
    std::shared_ptr<platform::DesktopEntryDirectory> scratch_;
    std::shared_ptr<platform::ApplicationDirectory> program_;
};

struct LaunchProbe {
    ProbeRun run;
    ProbeReport report;
    platform::Executor* executor = nullptr;
    std::shared_ptr<platform::Workspace> workspace;
    LiveDesktop live;
    std::shared_ptr<StubReader> reader;
    std::shared_ptr<LauncherSource> source;
    fs::path scratchApplications;
    std::shared_ptr<platform::ApplicationDirectory> applications;
    // The target's instances the probe brought up, as each was when first seen.
    std::vector<DisposableInstance> launched;
    // Those that ran before the probe started: never the probe's to end.
    std::vector<DisposableInstance> preexisting;

    explicit LaunchProbe(ProbeRun probe) : run(std::move(probe)), report(run.output) {}
};

using Probe = std::shared_ptr<LaunchProbe>;

// Whether the desktop's identifier names the application: the desktop may spell the
// desktop-file id ("....desktop") where the probe names the bare identifier.
bool namesApplication(const std::optional<std::string>& identifier, std::string_view wanted) {
    return identifier && platform::withoutDesktopSuffix(*identifier) ==
                             platform::withoutDesktopSuffix(std::string(wanted));
}

std::vector<platform::RunningApplication> instancesOf(const LaunchProbe& probe,
                                                      std::string_view bundleID) {
    std::vector<platform::RunningApplication> instances;
    for (auto& application : probe.workspace->runningApplications()) {
        if (namesApplication(application.bundleID, bundleID)) {
            instances.push_back(std::move(application));
        }
    }
    return instances;
}

bool appLaunchRuns(const LaunchProbe& probe, std::string_view bundleID) {
    return !instancesOf(probe, bundleID).empty();
}

bool frontmost(const LaunchProbe& probe, std::string_view bundleID) {
    const auto front = probe.workspace->frontmostApplication();
    return front && namesApplication(front->bundleID, bundleID);
}

// Remembers every instance of the target not seen before, so only those are ever ended.
void noteTargetInstances(LaunchProbe& probe) {
    for (const auto& application : instancesOf(probe, launchTargetID)) {
        const auto pid = application.pid;
        const auto same = [&](const DisposableInstance& each) {
            return each.pid == pid && each.startTime == probe.workspace->processStartTime(pid);
        };
        const bool known = std::any_of(probe.launched.begin(), probe.launched.end(), same) ||
                           std::any_of(probe.preexisting.begin(), probe.preexisting.end(), same);
        if (!known) {
            probe.launched.push_back(DisposableInstance{pid, application.bundleID.value_or(""),
                                                        probe.workspace->processStartTime(pid)});
        }
    }
}

// Whether the instance's process still runs as it was first seen: the same start time, both
// known. The desktop may no longer list it (it shows no window) while its process lives on.
bool processLives(const LaunchProbe& probe, const DisposableInstance& instance) {
    return instance.startTime &&
           probe.workspace->processStartTime(instance.pid) == instance.startTime;
}

// The target's instances: those the desktop lists, and those the probe brought up whose process
// lives on unlisted.
std::vector<std::int32_t> targetInstances(const LaunchProbe& probe) {
    std::vector<std::int32_t> pids;
    for (const auto& application : instancesOf(probe, launchTargetID)) {
        pids.push_back(application.pid);
    }
    for (const auto& instance : probe.launched) {
        if (std::find(pids.begin(), pids.end(), instance.pid) == pids.end() &&
            processLives(probe, instance)) {
            pids.push_back(instance.pid);
        }
    }
    return pids;
}

// Forces what is left of the instances the probe brought up: through the desktop while it lists
// them (its identifiers are its own, and may be no process's at all), by the process identifier
// only for one the desktop no longer lists whose process still runs as it came up.
void endSurvivors(const LaunchProbe& probe) {
    for (const auto& instance : probe.launched) {
        if (!processLives(probe, instance)) {
            continue;
        }
        if (probe.workspace->runningApplication(instance.pid)) {
            (void)probe.workspace->forceTerminate(instance.pid);
        } else if (probe.run.output.forceTerminate) {
            (void)probe.run.output.forceTerminate(instance.pid);
        }
    }
}

// One wait: a reading at once and every 200 ms until it shows the awaited state or the time-out
// has passed, when one last reading is the answer.
platform::Task<bool> poll(platform::Executor* executor, platform::Duration timeout,
                          std::function<bool()> reading) {
    const auto deadline = executor->now() + timeout;
    for (;;) {
        if (executor->now() >= deadline) {
            co_return reading();
        }
        if (reading()) {
            co_return true;
        }
        co_await probePause(*executor, pollInterval);
    }
}

platform::Task<void> activate(SourceItem item) {
    try {
        (void)co_await item.capabilities.invoke<NoArgs, NoResult>(CapabilityKeys::activate,
                                                                  NoArgs{});
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        // What the call answers is not judged: only what the desktop shows afterwards.
    }
}

platform::Task<std::optional<SourceItem>> launcherItem(Probe probe, std::string bundleID) {
    const ItemIdentity identity{"bundle:" + bundleID};
    probe->reader->override = MembershipOverride{{identity}, {}};
    const std::vector<OrderedItem> order;
    auto items = co_await probe->source->items(order);
    for (auto& item : items) {
        if (item.identity == identity) {
            co_return std::move(item);
        }
    }
    co_return std::nullopt;
}

// Ends the target's instances the probe brought up, politely, and waits for them to go.
platform::Task<void> terminateLaunched(Probe probe) {
    noteTargetInstances(*probe);
    std::vector<DisposableInstance> live;
    for (const auto& instance : probe->launched) {
        if (processLives(*probe, instance)) {
            (void)probe->workspace->terminate(instance.pid);
            live.push_back(instance);
        }
    }
    const std::function<bool()> allEnded = [probe, live] {
        return std::none_of(live.begin(), live.end(),
                            [&](const auto& instance) { return processLives(*probe, instance); });
    };
    (void)co_await poll(probe->executor, terminationWait, allEnded);
    // An instance the desktop no longer lists (one without a window is not seen) cannot be asked
    // to quit through it: it is ended by its own identifier, which still names it.
    endSurvivors(*probe);
}

// Whether the target still starts through its launcher; none when it runs already.
platform::Task<std::optional<bool>> stillResponds(Probe probe) {
    if (appLaunchRuns(*probe, launchTargetID)) {
        co_return std::nullopt;
    }
    const std::string target(launchTargetID);
    auto item = co_await launcherItem(probe, target);
    if (!item) {
        co_return false;
    }
    co_await activate(std::move(*item));
    const std::function<bool()> targetRuns = [probe] {
        noteTargetInstances(*probe);
        return appLaunchRuns(*probe, launchTargetID);
    };
    const bool came = co_await poll(probe->executor, stillRespondsWait, targetRuns);
    co_await terminateLaunched(probe);
    co_return came;
}

platform::Task<bool> neverAppeared(Probe probe, std::string bundleID) {
    const std::function<bool()> bundleRuns = [probe, bundleID] {
        return appLaunchRuns(*probe, bundleID);
    };
    const bool seen = co_await poll(probe->executor, neverAppearedWatch, bundleRuns);
    co_return !seen;
}

// The refusing application, only ever inside the isolated store root.
std::optional<RefusingFixture> makeRefusingFixture(const LaunchProbe& probe) {
    const auto root = SupportDirectory::testOverrideURL();
    if (!root || probe.scratchApplications.empty()) {
        return std::nullopt;
    }
    const auto inside = fs::weakly_canonical(probe.scratchApplications)
                            .lexically_relative(fs::weakly_canonical(*root));
    if (inside.empty() || *inside.begin() == "..") {
        return std::nullopt;
    }
    const auto temporary = probeTemporaryFolder();
    if (!temporary) {
        return std::nullopt;
    }
    return buildRefusingFixture(probe.scratchApplications, *temporary);
}

platform::Task<void> runUninstalledLeg(Probe probe) {
    const std::string uninstalled(uninstalledLauncherID);
    auto item = co_await launcherItem(probe, uninstalled);
    if (!item) {
        probe->report.criterion("ac3-setup", false,
                                "launcher emitted no item for the uninstalled id");
        co_return;
    }
    const auto start = probe->executor->now();
    co_await activate(std::move(*item));
    const auto callElapsed = probe->executor->now() - start;
    const bool nothing = co_await neverAppeared(probe, uninstalled);
    const auto responds = co_await stillResponds(probe);
    probe->report.criterion("ac3", startedNothingAtOnce(nothing, callElapsed),
                            startedNothingDetail(nothing, callElapsed, responds, false));
    if (!responds) {
        probe->report.skippedAsUnmeasured("ac3-still-responds", runningByThen);
    }
}

platform::Task<void> runRefusingLeg(Probe probe) {
    const auto fixture = makeRefusingFixture(*probe);
    if (!fixture) {
        probe->report.skippedAsUnmeasured("ac4", noFixture);
        co_return;
    }
    const std::string refusing(refusingLauncherID);
    if (!probe->applications->lookup(refusing)) {
        probe->report.skippedAsUnmeasured("ac4", unresolved);
        removeRefusingFixture(*fixture);
        co_return;
    }
    auto item = co_await launcherItem(probe, refusing);
    if (!item) {
        probe->report.criterion("ac4-setup", false,
                                "launcher emitted no item for the refuses-to-launch id");
        removeRefusingFixture(*fixture);
        co_return;
    }
    const auto start = probe->executor->now();
    co_await activate(std::move(*item));
    const auto callElapsed = probe->executor->now() - start;
    const bool nothing = co_await neverAppeared(probe, refusing);
    const auto responds = co_await stillResponds(probe);
    probe->report.criterion("ac4", startedNothingAtOnce(nothing, callElapsed),
                            startedNothingDetail(nothing, callElapsed, responds, true));
    if (!responds) {
        probe->report.skippedAsUnmeasured("ac4-still-responds", runningByThen);
    }
    removeRefusingFixture(*fixture);
}

struct MarkerReading {
    platform::MonotonicInstant finished{};
    bool running = false;
};

// The next interaction of the bar's queue: it first awaits the one before it.
platform::Task<MarkerReading> followInteraction(platform::TaskCompletion<void> interaction,
                                                Probe probe) {
    co_await interaction;
    co_return MarkerReading{probe->executor->now(), appLaunchRuns(*probe, launchTargetID)};
}

platform::Task<void> runAlreadyRunningLeg(Probe probe, SourceItem item, std::int32_t pid) {
    std::optional<ProbeWindowHandle> handle;
    const std::function<bool()> windowFound = [probe, pid, &handle] {
        handle = WindowControlProbeSupport::resolveWindow(probe->live, pid);
        return handle.has_value();
    };
    (void)co_await poll(probe->executor, windowWait, windowFound);
    if (handle) {
        WindowControlProbeSupport::close(probe->live, *handle);
        const std::function<bool()> windowGone = [probe, pid] {
            return !WindowControlProbeSupport::windowIsPresent(probe->live, pid);
        };
        (void)co_await poll(probe->executor, windowWait, windowGone);
    }
    SameInstanceReading reading;
    reading.windowPresent = WindowControlProbeSupport::windowIsPresent(probe->live, pid);
    for (const auto& application : probe->workspace->runningApplications()) {
        if (namesApplication(application.bundleID, launchFrontID)) {
            (void)probe->workspace->activate(application.pid);
            break;
        }
    }
    const std::function<bool()> targetLeftFront = [probe] {
        return !frontmost(*probe, launchTargetID);
    };
    (void)co_await poll(probe->executor, legWait, targetLeftFront);
    reading.pidBefore = pid;
    reading.countBefore = targetInstances(*probe).size();
    SourceItem again = item;
    co_await activate(std::move(again));
    auto most = std::make_shared<std::size_t>(0);
    const auto count = [probe, most] {
        noteTargetInstances(*probe);
        *most = std::max(*most, targetInstances(*probe).size());
    };
    const std::function<bool()> targetInFront = [probe, count] {
        count();
        return frontmost(*probe, launchTargetID);
    };
    reading.cameForward = co_await poll(probe->executor, legWait, targetInFront);
    count();
    reading.countAfter = *most;
    const auto after = targetInstances(*probe);
    if (!after.empty()) {
        reading.pidAfter = after.front();
    }
    probe->report.criterion("ac2", sameInstanceCameForward(reading), sameInstanceDetail(reading));
    co_await terminateLaunched(probe);
}

void finishAppLaunch(const Probe& probe) {
    // Whatever the probe brought up and still runs as it came up is ended before the verdict.
    noteTargetInstances(*probe);
    endSurvivors(*probe);
    auto& report = probe->report;
    if (!report.measuredAnything()) {
        report.finishUnmeasured(probe->run.tag, "no launcher was activated");
        return;
    }
    report.endWith(appLaunchVerdictLine(report.failures(), report.unmeasuredCriteria()),
                   report.passed() ? 0 : 1);
}

platform::Task<void> driveAppLaunch(ProbeRun run) {
    platform::assertMainThread("AppLaunchActivateProbe.run");
    auto probe = std::make_shared<LaunchProbe>(std::move(run));
    probe->executor = probe->run.executor;
    auto base = makeProgramBarBase();
    probe->workspace = probe->run.desktop.workspace;
    if (!probe->workspace && base) {
        probe->workspace = base->inputs.workspace;
    }
    if (!base || !base->inputs.installedApplications || !base->applications || !probe->workspace) {
        probe->report.criterion("ac1-setup", false,
                                "the live application service could not be built");
        finishAppLaunch(probe);
        co_return;
    }
    probe->live =
        LiveDesktop{probe->run.desktop, std::make_shared<WindowEnumeration>(probe->run.desktop),
                    std::make_shared<SpaceEnumeration>(probe->run.desktop.spaces)};
    probe->scratchApplications = platform::dataHomeDirectory() / "applications";
    auto applications = std::make_shared<ScratchFirstApplications>(
        platform::DesktopEntryDirectory::create({probe->scratchApplications.string()}, {}),
        base->applications);
    probe->applications = applications;
    auto apps = LiveAppService::create(base->inputs.installedApplications, probe->workspace,
                                       applications, *probe->executor);
    probe->reader = std::make_shared<StubReader>();
    probe->source = LauncherSource::create(
        "probe.launcher", apps, probe->reader, [] { return LauncherArrangement::ownSection; },
        nullptr);

    for (const auto& application : instancesOf(*probe, launchTargetID)) {
        probe->preexisting.push_back(
            DisposableInstance{application.pid, application.bundleID.value_or(""),
                               probe->workspace->processStartTime(application.pid)});
    }
    if (!probe->preexisting.empty()) {
        for (const auto* name : {"ac1", "ac2", "ac5"}) {
            probe->report.skippedAsUnmeasured(name, appLaunchAlreadyRunning);
        }
    } else {
        const std::string target(launchTargetID);
        auto item = co_await launcherItem(probe, target);
        if (!item) {
            probe->report.criterion("ac1-setup", false, "launcher emitted no item for " + target);
            finishAppLaunch(probe);
            co_return;
        }
        // The watcher stands before the call, so the first moment the target is seen running is
        // known however soon it comes.
        const auto start = probe->executor->now();
        auto firstSeen = std::make_shared<std::optional<platform::MonotonicInstant>>();
        const auto see = [probe, firstSeen] {
            if (!*firstSeen && appLaunchRuns(*probe, launchTargetID)) {
                *firstSeen = probe->executor->now();
            }
        };
        const auto watch =
            probe->workspace->observe([see](const platform::WorkspaceEvent&) { see(); });
        auto interaction = platform::spawn(*probe->executor, &activate, *item);
        auto marker =
            platform::spawn(*probe->executor, &followInteraction, interaction.completion(), probe);
        const MarkerReading marked = co_await marker;
        const std::function<bool()> targetCameUp = [probe, see] {
            see();
            noteTargetInstances(*probe);
            return appLaunchRuns(*probe, launchTargetID);
        };
        const bool cameUp = co_await poll(probe->executor, launchWait, targetCameUp);
        const auto launchElapsed = probe->executor->now() - start;
        if (watch) {
            watch->dispose();
        }
        const std::function<bool()> targetFrontmost = [probe] {
            return frontmost(*probe, launchTargetID);
        };
        const bool front = co_await poll(probe->executor, frontmostWait, targetFrontmost);
        probe->report.criterion("ac1", cameUp && front,
                                "running=" + truthText(cameUp) + " frontmost=" + truthText(front) +
                                    " launchElapsed=" + probeSecondsText(launchElapsed) + "s");
        LaunchOrderReading order;
        order.markerElapsed = marked.finished - start;
        order.runningAtMarker = marked.running;
        if (*firstSeen) {
            order.firstSeenElapsed = **firstSeen - start;
        }
        const auto first = markerFinishedFirst(order);
        if (first) {
            probe->report.criterion(
                "ac5", *first,
                "markerElapsed=" + probeSecondsText(order.markerElapsed) +
                    "s launchElapsed=" + probeSecondsText(*order.firstSeenElapsed) +
                    "s (the chained marker, reproducing interactionTask's own await-previous-tail "
                    "idiom, ran before the real launch was observed, so a second dispatch never "
                    "queues behind the OS launch)");
        } else {
            probe->report.skippedAsUnmeasured(
                "ac5", "the disposable target never came up, so nothing followed the marker");
        }
        const auto instances = instancesOf(*probe, launchTargetID);
        if (!cameUp || instances.empty()) {
            co_await terminateLaunched(probe);
            probe->report.skippedAsUnmeasured("ac2", neverCameUp);
        } else {
            co_await runAlreadyRunningLeg(probe, std::move(*item), instances.front().pid);
        }
    }
    co_await runUninstalledLeg(probe);
    co_await runRefusingLeg(probe);
    finishAppLaunch(probe);
}

} // namespace

std::optional<bool> markerFinishedFirst(const LaunchOrderReading& reading) {
    if (!reading.firstSeenElapsed) {
        return std::nullopt;
    }
    return !reading.runningAtMarker && reading.markerElapsed < *reading.firstSeenElapsed;
}

bool sameInstanceCameForward(const SameInstanceReading& reading) {
    return reading.pidAfter && *reading.pidAfter == reading.pidBefore &&
           reading.countAfter == reading.countBefore && !reading.windowPresent &&
           reading.cameForward;
}

std::string sameInstanceDetail(const SameInstanceReading& reading) {
    return "noWindow=" + truthText(!reading.windowPresent) +
           " cameForward=" + truthText(reading.cameForward) +
           " countBefore=" + std::to_string(reading.countBefore) +
           " countAfter=" + std::to_string(reading.countAfter) +
           " pidBefore=" + std::to_string(reading.pidBefore) + " pidAfter=" +
           (reading.pidAfter ? "Optional(" + std::to_string(*reading.pidAfter) + ")" : "nil");
}

bool startedNothingAtOnce(bool neverAppeared, platform::Duration callElapsed) {
    return neverAppeared && callElapsed <= neverAppearedWatch;
}

std::string startedNothingDetail(bool neverAppeared, platform::Duration callElapsed,
                                 std::optional<bool> stillResponds, bool refusingLeg) {
    std::string detail = "neverAppeared=" + truthText(neverAppeared) +
                         " callElapsed=" + probeSecondsText(callElapsed) + "s stillResponds=" +
                         (stillResponds ? "Optional(" + truthText(*stillResponds) + ")" : "nil");
    if (refusingLeg && callElapsed <= neverAppearedWatch) {
        detail += " (no dialog blocked the call)";
    }
    return detail;
}

std::string probeSecondsText(platform::Duration duration) {
    return platform::formatDouble(std::chrono::duration<double>(duration).count());
}

std::string appLaunchVerdictLine(const std::vector<std::string>& failures,
                                 const std::vector<std::string>& unmeasured) {
    const auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        for (const auto& name : names) {
            text += (text.empty() ? "" : ",") + name;
        }
        return text;
    };
    const std::string suffix = unmeasured.empty() ? "" : " unmeasured=" + joined(unmeasured);
    if (!failures.empty()) {
        return std::string(verdictName) + ": FAIL " + joined(failures) + suffix;
    }
    return std::string(verdictName) + ": OK" + suffix;
}

std::string refusingDesktopEntry(const std::filesystem::path& program) {
    return "[Desktop Entry]\nType=Application\nName=Refuses To Launch\nExec=\"" + program.string() +
           "\"\nTerminal=false\n";
}

std::optional<RefusingFixture> buildRefusingFixture(const fs::path& applicationsFolder,
                                                    const fs::path& temporaryFolder) {
    auto made = makeProbeScratch("vorlane-probe-refuses-", temporaryFolder);
    if (!made.folder) {
        return std::nullopt;
    }
    RefusingFixture fixture{applicationsFolder / (std::string(refusingLauncherID) + ".desktop"),
                            *made.folder};
    const auto program = fixture.folder / "refuses-to-launch";
    {
        std::ofstream out(program);
        out << "#!" << (fixture.folder / "no-such-interpreter").string() << "\n";
    }
    // Executable, so the entry reads as an installed application, but its interpreter does not
    // exist: the system refuses to start it.
    ::chmod(program.c_str(), 0700);
    std::error_code error;
    fs::create_directories(applicationsFolder, error);
    std::ofstream entry(fixture.entry, std::ios::trunc);
    entry << refusingDesktopEntry(program);
    entry.close();
    if (!entry || !fs::is_regular_file(fixture.entry)) {
        removeRefusingFixture(fixture);
        return std::nullopt;
    }
    return fixture;
}

void removeRefusingFixture(const RefusingFixture& fixture) {
    std::error_code error;
    fs::remove(fixture.entry, error);
    fs::remove_all(fixture.folder, error);
}

void runAppLaunchActivateProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveAppLaunch, probe).detach();
}

} // namespace vorlane::probes
