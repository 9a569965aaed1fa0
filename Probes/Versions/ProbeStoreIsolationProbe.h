// The store isolation probe: from outside, a parent launch starts this very program again as a
// child for each of seven probes, exactly as a developer would start them, and demands that the
// user's real configuration, bar state and history come back byte for byte after every child.
// Then, with the launch isolation switched off in its own process, it shows the normal store
// interfaces resolving to those real files, so the isolation, and nothing else, kept them safe.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/FolderFingerprint.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/UserStoreFiles.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view storeIsolationVariable = "VORLANE_PROBE_STORE_ISOLATION";
// The probe a genuine dispatch starts in the first child.
inline constexpr std::string_view genuineDispatchVariable = "VORLANE_PROBE_NO_OVERRIDE";

// The longest a child may run; past it the child is ended by its process id.
inline constexpr platform::Duration childProbeBound = std::chrono::seconds(120);

struct ChildProbeRow {
    std::string_view variable;
    std::string_view tag;
};

// The live probes run as children after the genuine dispatch, in order.
const std::array<ChildProbeRow, 6>& dispatchedChildProbes();

// Where the user's real stores lie: as the launch found them before its isolation, else (an
// unisolated launch) where the stores point now.
struct RealStorePaths {
    std::filesystem::path configuration;
    std::filesystem::path barState;
    std::filesystem::path history;
};
RealStorePaths realStorePaths();

// The three real stores read at one moment: whole files (absent when unreadable) and every
// history file by its path, size and digest.
struct RealStoreSnapshot {
    FileBytes configuration;
    FileBytes barState;
    FolderFingerprint history;

    static RealStoreSnapshot take(const RealStorePaths& paths);
};

struct RealStoreComparison {
    bool configuration = false;
    bool barState = false;
    bool history = false;
    // "before=<files> after=<files>".
    std::string historyDetail;
};
RealStoreComparison compareRealStores(const RealStoreSnapshot& before,
                                      const RealStoreSnapshot& after);

// The launch's environment as it was before isolation, without this probe's own variable (a
// child can never start this probe again) and with `variable` set to "1".
std::map<std::string, std::string>
childProbeEnvironment(const std::map<std::string, std::string>& launchEnvironment,
                      std::string_view variable);

// How a child ended.
struct ChildProbeEnding {
    enum class Kind {
        neverLaunched,
        exited,
        // Ended by a signal it did not handle.
        signalled,
        // Still running at the bound, so this probe ended it.
        timedOut,
        // No longer this process's child to wait for.
        lost,
    };
    Kind kind = Kind::neverLaunched;
    // The exit status, or the signal.
    int code = 0;
};

// Only a child that exited on its own with a probe verdict (0 passed, 1 failed) ran to
// completion; a refusal (2), a signal or a time-out did not.
bool childRanToCompletion(const ChildProbeEnding& ending);
// Whether it exited with status 2: refused, or nothing it could measure.
bool childMeasuredNothing(const ChildProbeEnding& ending);
// "exit=<status>", "exit=timeout", "exit=signal signal=<n>", "exit=lost" or "the child process
// never launched".
std::string childEndingDetail(const ChildProbeEnding& ending);

// Starting, watching and ending the children; tests give their own.
struct ChildProbeProcesses {
    // Starts `program` with no arguments, exactly `environment`, standard output and error to
    // the null device; its process id, or none when it could not be started.
    std::function<std::optional<std::int32_t>(const std::filesystem::path& program,
                                              const std::map<std::string, std::string>&)>
        start;
    // How the child ended, reaping it; none while it runs.
    std::function<std::optional<ChildProbeEnding>(std::int32_t pid)> ended;
    // Ends the child by its process id and reaps it.
    std::function<void(std::int32_t pid)> end;

    static ChildProbeProcesses system();
};

// Starts one child and waits for it, polling every `poll` on the executor's clock, at most
// `bound`.
platform::Task<ChildProbeEnding>
dispatchChildProbe(platform::Executor& executor, ChildProbeProcesses processes,
                   std::optional<std::filesystem::path> program,
                   std::map<std::string, std::string> environment,
                   platform::Duration bound = childProbeBound,
                   platform::Duration poll = std::chrono::milliseconds(20));

// What the stubbed-off launch resolves to.
struct StubbedOffReadings {
    bool isolationInstalled = true;
    bool configurationReachesReal = false;
    bool barStateReachesReal = false;
    bool historyReachesReal = false;
};

// The negative control: with the isolation switched off, every redirection the launch's
// isolation made (the three store overrides, the support folder and the launch's per-user
// folder variables) is taken away, the isolation is asked again, and where the stores would now
// write is compared with the real paths. Nothing is written; every redirection is put back
// before it returns, and the switch is off again.
StubbedOffReadings readStubbedOffStores(const ProbeLaunch& launch, const RealStorePaths& real);

struct StoreIsolationSetup {
    RealStorePaths real;
    std::optional<std::filesystem::path> program;
    // The launch's environment before isolation.
    std::map<std::string, std::string> environment;
    ChildProbeProcesses processes;
    platform::Duration childBound = childProbeBound;
    std::function<StubbedOffReadings()> stubbedOff;
};

// The whole run: the genuine dispatch, the six rows, the negative control and the verdict.
platform::Task<void> runStoreIsolation(platform::Executor* executor, ProbeOutput output,
                                       StoreIsolationSetup setup);

bool storeIsolationRequested(const ProbeLaunch& launch);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runProbeStoreIsolationProbe(const ProbeRun& run);

} // namespace vorlane::probes
