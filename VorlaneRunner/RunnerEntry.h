// The runner program's entry, kept out of main() so tests can run it.
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <chrono>
#include <optional>
#include <string>

namespace vorlane {

// What the runner was asked to do on its command line.
struct RunnerArguments {
    // The socket to listen at ("--listen <path>"); without it there is nothing to serve.
    std::optional<std::string> listenPath;

    bool operator==(const RunnerArguments&) const = default;
};

// The arguments after the program's name; nothing when they are not the runner's: an unknown
// word, "--listen" without a path or given twice.
std::optional<RunnerArguments> parseRunnerArguments(int argc, char* argv[]);

// A runner no client reaches within this long after its start leaves, so one whose host went
// away before connecting never lingers.
inline constexpr platform::Duration kRunnerIdleLimit = std::chrono::seconds(10);

// Makes the application object and answers the exit status. Without "--listen" the runner has
// nothing to serve and leaves at once with 0; with arguments that are not the runner's it leaves
// with 2. Otherwise it serves the socket (see serveRunnerSocket).
int runRunnerProgram(int argc, char* argv[]);

// Needs the application object. Listens at `socketPath` on the main loop and gives every
// connection of this user its own runner service, until the last connection has closed (status
// 0), or no connection came within `idleLimit` (0); a socket that cannot be made there gives 1.
int serveRunnerSocket(const std::string& socketPath, platform::Duration idleLimit);

} // namespace vorlane
