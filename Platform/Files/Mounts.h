// The mounted volumes as the desktop's volume monitor reports them, and ejecting one.
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <chrono>
#include <functional>
#include <memory>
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

// While the token is not disposed, `onChange` runs on the main thread (never inside this call)
// after the mounts changed: one the volume monitor reports came, went or changed, or the
// system's mount table changed. Null when such notices cannot reach the main thread (see
// fileNoticesReachMainThread); callers then compare the mounts on a timer. Main thread only.
std::shared_ptr<Disposable> observeMountChanges(std::function<void()> onChange);

// Ejects (or, when it cannot be ejected, unmounts) the volume mounted at the path; the reason
// when that failed. Runs on any thread but the main one, with a context of its own, and gives up
// after `timeout`, so a volume that never answers holds no thread for good.
std::optional<std::string> ejectMount(const std::string& mountPoint, std::chrono::seconds timeout);

} // namespace vorlane::platform
