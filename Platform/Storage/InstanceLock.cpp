// An exclusive advisory lock (flock) on an open file: the kernel releases it with the last
// descriptor, so it never outlives its process.
#include "Platform/Storage/InstanceLock.h"

#include "Platform/Storage/SupportDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace vorlane::platform {

std::filesystem::path runtimeDirectoryFor(std::optional<std::string_view> xdgRuntimeDir,
                                          const std::filesystem::path& temporaryFolder,
                                          unsigned uid) {
    if (xdgRuntimeDir && !xdgRuntimeDir->empty()) {
        const std::filesystem::path given(*xdgRuntimeDir);
        if (given.is_absolute()) {
            return given / "vorlane";
        }
    }
    // The uid keeps users apart in a shared folder: "/tmp" and uid 1000 give "/tmp/vorlane-1000".
    return temporaryFolder / ("vorlane-" + std::to_string(uid));
}

std::filesystem::path runtimeDirectory() {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        temporary = "/tmp";
    }
    return runtimeDirectoryFor(given ? std::optional<std::string_view>(given) : std::nullopt,
                               temporary, ::getuid());
}

InstanceLock::Outcome InstanceLock::tryTake(const std::filesystem::path& file,
                                            std::unique_ptr<InstanceLock>& held) {
    const auto folder = file.parent_path();
    ensureDirectory(folder);
    // In a shared temporary folder another user could have made the folder first and so decide
    // who runs.
    struct stat info {};
    // ensureDirectory accepts a symbolic link to a folder; lstat looks at the link itself, so its
    // owner is checked and not its target's.
    if (::lstat(folder.c_str(), &info) != 0) {
        throw std::system_error(errno, std::generic_category(), folder.string());
    }
    if (info.st_uid != ::getuid()) {
        throw std::system_error(EPERM, std::generic_category(),
                                folder.string() + " belongs to another user");
    }
    // O_CLOEXEC keeps the descriptor out of programs started by exec, which would otherwise keep
    // the lock after this process ends. O_NOFOLLOW makes the open fail when the lock file's own
    // name is a symbolic link.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        throw std::system_error(errno, std::generic_category(), file.string());
    }
    // flock belongs to the open file, not the process, so a second tryTake on the same file within
    // this process also answers heldElsewhere.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int failure = errno;
        ::close(descriptor);
        if (failure == EWOULDBLOCK) {
            return Outcome::heldElsewhere;
        }
        throw std::system_error(failure, std::generic_category(), file.string());
    }
    held.reset(new InstanceLock(descriptor));
    return Outcome::taken;
}

// Closing drops the lock, but the file stays in its folder for the next holder to open.
InstanceLock::~InstanceLock() {
    ::close(descriptor_);
}

} // namespace vorlane::platform
