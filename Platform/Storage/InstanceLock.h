// A lock that one process at a time holds, on a file in the user's runtime folder: the system
// drops it when its holder ends, however it ends, so a crash never leaves it held.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlane::platform {

// Where a program keeps what lasts only while the user is logged in: "vorlane" in
// $XDG_RUNTIME_DIR when that is an absolute path, else "vorlane-<uid>" in the temporary folder.
std::filesystem::path runtimeDirectory();
std::filesystem::path runtimeDirectoryFor(std::optional<std::string_view> xdgRuntimeDir,
                                          const std::filesystem::path& temporaryFolder,
                                          unsigned uid);

class InstanceLock {
public:
    enum class Outcome {
        // This process holds the lock now.
        taken,
        // Another process holds it.
        heldElsewhere,
    };

    // Takes the lock on `file`, making its folder (mode 0700) when missing; `held` is set when
    // the outcome is `taken` and releases the lock when it goes. Throws std::system_error when
    // the folder or the file cannot be made or opened, or the folder is someone else's.
    static Outcome tryTake(const std::filesystem::path& file, std::unique_ptr<InstanceLock>& held);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

} // namespace vorlane::platform
