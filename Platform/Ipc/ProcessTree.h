// The processes a process started, and the ones they started in turn, as the kernel lists them.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace vorlane::platform {

// The living descendants of `ancestor`, parents before their children. A process that ends while
// the list is made may be on it or not.
std::vector<pid_t> descendantProcesses(pid_t ancestor);

// The program a process runs (its /proc/PID/exe), or an empty path when it cannot be read.
std::filesystem::path processProgram(pid_t pid);

} // namespace vorlane::platform
