// The store isolation probe.
#include "Probes/Versions/ProbeStoreIsolationProbe.h"

#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Ipc/ChildProcess.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeStoreIsolation.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view storeIsolationTag = "STORE-ISOLATION";
constexpr std::string_view passText =
    "the router protects the developer's real files across a genuine dispatch, and a "
    "stubbed-off redirect is shown losing that protection";
// How long an ended child gets to go after SIGTERM before it is killed.
constexpr auto endGrace = std::chrono::seconds(2);
// The per-user folders the launch isolation points into its root.
constexpr std::array<const char*, 3> userFolderVariables = {"XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                            "XDG_STATE_HOME"};

std::string countText(const FolderFingerprint& fingerprint) {
    return std::to_string(fingerprint.entries.size());
}

// A child that ended with status 2 measured nothing (it refused, or is not built yet): whether a
// genuine run of it keeps to the scratch root is then unknown, so its completion criterion is
// unmeasured rather than failed or passed.
void reportChildCompletion(ProbeReport& report, const std::string& criterion,
                           const ChildProbeEnding& ending) {
    if (childMeasuredNothing(ending)) {
        report.unmeasured(criterion,
                          childEndingDetail(ending) +
                              ", the child measured nothing (refused, or not built yet)");
        return;
    }
    report.criterion(criterion, childRanToCompletion(ending), childEndingDetail(ending));
}

void reportComparison(ProbeReport& report, const RealStoreComparison& comparison,
                      std::string_view configurationName, std::string_view barStateName,
                      std::string_view historyName) {
    report.criterion(configurationName, comparison.configuration);
    report.criterion(barStateName, comparison.barState);
    report.criterion(historyName, comparison.history, comparison.historyDetail);
}

std::optional<std::int32_t> startQuietChild(const fs::path& program,
                                            const std::map<std::string, std::string>& environment) {
    std::vector<std::string> entries;
    entries.reserve(environment.size());
    for (const auto& [name, value] : environment) {
        entries.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    envp.reserve(entries.size() + 1);
    for (auto& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string name = program.string();
    std::array<char*, 2> argv = {name.data(), nullptr};
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) {
        return std::nullopt;
    }
    // The child's own lines are never read, and must not mix into this probe's transcript.
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int failure =
        ::posix_spawn(&child, name.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(child);
}

std::optional<ChildProbeEnding> reapChild(std::int32_t pid) {
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0) {
        return std::nullopt;
    }
    if (reaped < 0) {
        return ChildProbeEnding{ChildProbeEnding::Kind::lost, 0};
    }
    if (WIFEXITED(status)) {
        return ChildProbeEnding{ChildProbeEnding::Kind::exited, WEXITSTATUS(status)};
    }
    if (WIFSIGNALED(status)) {
        return ChildProbeEnding{ChildProbeEnding::Kind::signalled, WTERMSIG(status)};
    }
    return std::nullopt;
}

// Every redirection a launch's isolation makes, as it stands, so the negative control can take
// them away and put them back.
struct LaunchRedirections {
    std::optional<fs::path> configuration;
    std::optional<fs::path> barState;
    std::optional<fs::path> history;
    std::optional<fs::path> supportFolder;
    std::map<std::string, std::optional<std::string>> variables;

    static LaunchRedirections current() {
        LaunchRedirections now{ConfigStore::testOverrideURL(),
                               BarStateStore::testOverrideURL(),
                               HistoryStore::testOverrideDirectoryURL(),
                               SupportDirectory::testOverrideURL(),
                               {}};
        for (const char* name : userFolderVariables) {
            const char* value = std::getenv(name);
            now.variables[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        return now;
    }

    void install() const {
        ConfigStore::setTestOverrideURL(configuration);
        BarStateStore::setTestOverrideURL(barState);
        HistoryStore::setTestOverrideDirectoryURL(history);
        SupportDirectory::setTestOverrideURL(supportFolder);
        for (const auto& [name, value] : variables) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
};

bool samePath(const fs::path& a, const fs::path& b) {
    return a.lexically_normal() == b.lexically_normal();
}

} // namespace

const std::array<ChildProbeRow, 6>& dispatchedChildProbes() {
    static const std::array<ChildProbeRow, 6> rows = {{
        {"VORLANE_PROBE_FOCUS_LIVE", "focus-live-apply"},
        {"VORLANE_PROBE_SETTINGS_UNDO_LIVE", "settings-undo-live-persistence"},
        {"VORLANE_PROBE_SETTINGS_STEP_LIVE", "settings-step-live-wiring"},
        {"VORLANE_PROBE_HISTORY_LIVE", "history-snapshot-live"},
        {"VORLANE_PROBE_HISTORY_APPLY_LIVE", "history-apply-live"},
        {"VORLANE_PROBE_HISTORY_PAGE", "history-page-live"},
    }};
    return rows;
}

RealStorePaths realStorePaths() {
    const auto user = userStoreLocations();
    return RealStorePaths{user.configuration, user.barState,
                          storeLocationBeforeIsolation(HistoryStore::folderName)
                              .value_or(HistoryStore::defaultDirectory())};
}

RealStoreSnapshot RealStoreSnapshot::take(const RealStorePaths& paths) {
    const auto files =
        UserStoreFiles::read(UserStoreLocations{paths.configuration, paths.barState});
    return RealStoreSnapshot{files.configuration, files.barState,
                             FolderFingerprint::take(paths.history)};
}

RealStoreComparison compareRealStores(const RealStoreSnapshot& before,
                                      const RealStoreSnapshot& after) {
    return RealStoreComparison{before.configuration == after.configuration,
                               before.barState == after.barState, before.history == after.history,
                               "before=" + countText(before.history) +
                                   " after=" + countText(after.history)};
}

std::map<std::string, std::string>
childProbeEnvironment(const std::map<std::string, std::string>& launchEnvironment,
                      std::string_view variable) {
    auto environment = launchEnvironment;
    environment.erase(std::string(storeIsolationVariable));
    environment[std::string(variable)] = "1";
    return environment;
}

bool childMeasuredNothing(const ChildProbeEnding& ending) {
    return ending.kind == ChildProbeEnding::Kind::exited && ending.code == 2;
}

bool childRanToCompletion(const ChildProbeEnding& ending) {
    return ending.kind == ChildProbeEnding::Kind::exited && (ending.code == 0 || ending.code == 1);
}

std::string childEndingDetail(const ChildProbeEnding& ending) {
    switch (ending.kind) {
    case ChildProbeEnding::Kind::neverLaunched:
        return "the child process never launched";
    case ChildProbeEnding::Kind::exited:
        return "exit=" + std::to_string(ending.code);
    case ChildProbeEnding::Kind::signalled:
        return "exit=signal signal=" + std::to_string(ending.code);
    case ChildProbeEnding::Kind::timedOut:
        return "exit=timeout";
    case ChildProbeEnding::Kind::lost:
        return "exit=lost";
    }
    return "exit=lost";
}

ChildProbeProcesses ChildProbeProcesses::system() {
    return ChildProbeProcesses{&startQuietChild, &reapChild, [](std::int32_t pid) {
                                   platform::endChildProcess(static_cast<pid_t>(pid), endGrace);
                               }};
}

platform::Task<ChildProbeEnding> dispatchChildProbe(platform::Executor& executor,
                                                    ChildProbeProcesses processes,
                                                    std::optional<std::filesystem::path> program,
                                                    std::map<std::string, std::string> environment,
                                                    platform::Duration bound,
                                                    platform::Duration poll) {
    if (!program || program->empty()) {
        co_return ChildProbeEnding{};
    }
    const auto pid = processes.start(*program, environment);
    if (!pid) {
        co_return ChildProbeEnding{};
    }
    const auto deadline = executor.now() + bound;
    for (;;) {
        if (auto ending = processes.ended(*pid)) {
            co_return *ending;
        }
        if (executor.now() >= deadline) {
            processes.end(*pid);
            co_return ChildProbeEnding{ChildProbeEnding::Kind::timedOut, 0};
        }
        co_await probePause(executor, poll);
    }
}

StubbedOffReadings readStubbedOffStores(const ProbeLaunch& launch, const RealStorePaths& real) {
    platform::assertMainThread("readStubbedOffStores");
    const auto isolated = LaunchRedirections::current();
    setProbeStoreIsolationOff(true);
    // As the launch was before its isolation: no store override, no support folder override,
    // the per-user folders the launch came with.
    LaunchRedirections bare;
    for (const char* name : userFolderVariables) {
        bare.variables[name] = launch.variable(name);
    }
    bare.install();
    StubbedOffReadings readings;
    const auto outcome = isolateProbeLaunchStores(programIsolationInputs(launch)).outcome;
    readings.isolationInstalled = outcome != ProbeIsolation::Outcome::notIsolated;
    readings.configurationReachesReal =
        !ConfigStore::testOverrideURL() && samePath(ConfigStore::url(), real.configuration);
    readings.barStateReachesReal =
        !BarStateStore::testOverrideURL() && samePath(BarStateStore::url(), real.barState);
    readings.historyReachesReal = !HistoryStore::testOverrideDirectoryURL() &&
                                  samePath(HistoryStore::defaultDirectory(), real.history);
    // Nothing may be left pointing at the user's files, even for the few lines before the end.
    isolated.install();
    setProbeStoreIsolationOff(false);
    return readings;
}

platform::Task<void> runStoreIsolation(platform::Executor* executor, ProbeOutput output,
                                       StoreIsolationSetup setup) {
    ProbeReport report(output);
    const auto opening = RealStoreSnapshot::take(setup.real);

    const auto genuineEnvironment =
        childProbeEnvironment(setup.environment, genuineDispatchVariable);
    const auto genuine = co_await dispatchChildProbe(*executor, setup.processes, setup.program,
                                                     genuineEnvironment, setup.childBound);
    reportChildCompletion(report, "a-genuine-probe-dispatch-ran-to-completion", genuine);
    const auto afterGenuine = RealStoreSnapshot::take(setup.real);
    reportComparison(
        report, compareRealStores(opening, afterGenuine),
        "the-developers-real-configuration-is-byte-identical-across-a-dispatched-probe",
        "the-developers-real-state-is-byte-identical-across-a-dispatched-probe",
        "the-developers-real-history-is-byte-identical-across-a-dispatched-probe");

    for (const auto& row : dispatchedChildProbes()) {
        const auto before = RealStoreSnapshot::take(setup.real);
        const auto environment = childProbeEnvironment(setup.environment, row.variable);
        const auto ending = co_await dispatchChildProbe(*executor, setup.processes, setup.program,
                                                        environment, setup.childBound);
        const std::string name(row.tag);
        reportChildCompletion(report, name + "-ran-to-completion", ending);
        const auto after = RealStoreSnapshot::take(setup.real);
        reportComparison(report, compareRealStores(before, after),
                         name + "-leaves-the-developers-real-configuration-byte-identical",
                         name + "-leaves-the-developers-real-state-byte-identical",
                         name + "-leaves-the-developers-real-history-byte-identical");
    }

    const auto stubbed = setup.stubbedOff();
    report.criterion("stubbed-off-the-router-installs-no-isolation-at-all",
                     !stubbed.isolationInstalled);
    report.criterion("stubbed-off-a-write-through-the-normal-api-would-reach-the-real-"
                     "configuration",
                     stubbed.configurationReachesReal);
    report.criterion("stubbed-off-a-write-through-the-normal-api-would-reach-the-real-state",
                     stubbed.barStateReachesReal);
    report.criterion("stubbed-off-a-write-through-the-normal-api-would-reach-the-real-history",
                     stubbed.historyReachesReal);
    const auto closing = RealStoreSnapshot::take(setup.real);
    report.criterion("the-negative-control-itself-wrote-nothing",
                     closing.configuration == opening.configuration &&
                         closing.barState == opening.barState);

    setProbeStoreIsolationOff(false);
    if (report.passed() && !report.measuredAnything()) {
        report.finishUnmeasured(storeIsolationTag, "no criterion was measured");
    } else if (report.passed()) {
        const auto& unmeasured = report.unmeasuredCriteria();
        report.endWith("OK " + std::string(storeIsolationTag) + " " + std::string(passText) +
                           (unmeasured.empty() ? std::string()
                                               : " unmeasured=" + joinedTexts(unmeasured, ",")),
                       0);
    } else {
        report.endWith("FAIL " + std::string(storeIsolationTag) +
                           " failed: " + joinedTexts(report.failures()),
                       1);
    }
}

bool storeIsolationRequested(const ProbeLaunch& launch) {
    return launch.has(storeIsolationVariable);
}

void runProbeStoreIsolationProbe(const ProbeRun& run) {
    StoreIsolationSetup setup;
    setup.real = realStorePaths();
    std::error_code error;
    auto program = fs::read_symlink("/proc/self/exe", error);
    if (!error && !program.empty()) {
        setup.program = std::move(program);
    }
    setup.environment = run.launch.environment;
    setup.processes = ChildProbeProcesses::system();
    const auto launch = run.launch;
    const auto real = setup.real;
    setup.stubbedOff = [launch, real] { return readStubbedOffStores(launch, real); };
    platform::spawn(*run.executor, &runStoreIsolation, run.executor, run.output, std::move(setup))
        .detach();
}

} // namespace vorlane::probes
