// Starting another program as a child of this one, and ending and reaping it by process id.
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

// Starts the program at `program` (a path, not searched on PATH) with `arguments` after its
// name, straight through the system's spawn call: no shell reads them, so nothing in an
// argument can change what runs. The child inherits the environment and the standard streams.
// Answers its process id, or nothing when it cannot be started.
std::optional<pid_t> startChildProcess(const std::string& program,
                                       const std::vector<std::string>& arguments);

// A descriptor of this process the child gets under the number `inChild`.
struct ChildDescriptor {
    int here = -1;
    int inChild = -1;
};

// As startChildProcess, with `descriptors` given to the child under their numbers there (the
// standard streams among them, as a descriptor under 0, 1 or 2 replaces the inherited one).
// Each `here` must be a number no other entry's `inChild` names, so no entry is overwritten
// before it is given.
std::optional<pid_t> startChildProcess(const std::string& program,
                                       const std::vector<std::string>& arguments,
                                       const std::vector<ChildDescriptor>& descriptors);

// Whether the child has ended; reaps it when it has (so the answer is true once, then the
// process id is no longer ours to ask about).
bool reapChildProcessIfEnded(pid_t child);

// Asks the child to end (SIGTERM), waits for it at most `grace`, then kills it (SIGKILL) and
// reaps it, so it never stays a zombie. Blocks the calling thread for at most `grace` plus the
// kill; a child that already ended is only reaped.
void endChildProcess(pid_t child, Duration grace);

} // namespace vorlane::platform
