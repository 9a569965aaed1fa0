// The mounted volumes as the desktop's volume monitor reports them, and ejecting one.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

// A mount as the volume monitor reports it.
struct MountRecord {
    std::optional<std::string> rootPath; // absent for a mount with no local path
    std::string name;                    // the monitor's display name; may be empty
    bool shadowed = false;               // another object stands for it in the file manager

    bool operator==(const MountRecord&) const = default;
};

// The mounts now, in the monitor's order. Main thread.
std::vector<MountRecord> currentMounts();

// Ejects (or, when it cannot be ejected, unmounts) the volume mounted at the path; the reason
// when that failed. Runs on any thread but the main one, with a context of its own, and gives up
// after `timeout`, so a volume that never answers holds no thread for good.
std::optional<std::string> ejectMount(const std::string& mountPoint, std::chrono::seconds timeout);

} // namespace vorlane::platform
