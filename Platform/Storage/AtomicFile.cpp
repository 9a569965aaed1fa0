// Atomic file replacement through a synced temporary file and rename, no-replace moves, and
// whole-file reads, all reporting failures as std::filesystem::filesystem_error.
#include "Platform/Storage/AtomicFile.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Storage/FileDescriptor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vorlane::platform {

namespace {

// Throws an errno value as a filesystem_error. Callers that catch std::system_error, or use
// writeFailureReason, get the system's message from its code.
[[noreturn]] void fail(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(error, std::generic_category()));
}

[[noreturn]] void fail(int error, const std::string& what, const std::filesystem::path& from,
                       const std::filesystem::path& to) {
    throw std::filesystem::filesystem_error(what, from, to,
                                            std::error_code(error, std::generic_category()));
}

// Removes the temporary file unless the rename consumed it.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
    // A copy would remove the same name a second time.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Failures are thrown, so this runs while the stack unwinds and clears up after a write that
    // stops anywhere before the rename.
    ~TemporaryFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    const std::filesystem::path& path() const { return path_; }
    // An empty path means there is nothing left to remove.
    void release() { path_.clear(); }

private:
    std::filesystem::path path_;
};

void reach(const AtomicWriteHooks& hooks, AtomicWriteStep step) {
    if (hooks.atStep) {
        hooks.atStep(step);
    }
}

// Writes until the whole span is out, since one write may take only part of it. The hooks can cut
// it into chunks and make it fail midway: 12 bytes with chunkBytes 4 and failAfterBytes 10 go out
// as 4, 4 and 2, and then ENOSPC is thrown.
void writeAll(int fd, std::span<const std::uint8_t> bytes, const AtomicWriteHooks& hooks,
              const std::filesystem::path& target) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        std::size_t chunk = bytes.size() - written;
        if (hooks.chunkBytes) {
            // At least one byte per chunk: with 0 the loop would make no progress.
            chunk = std::min(chunk, std::max<std::size_t>(*hooks.chunkBytes, 1));
        }
        if (hooks.failAfterBytes) {
            if (written >= *hooks.failAfterBytes) {
                fail(ENOSPC, "cannot write file", target);
            }
            chunk = std::min(chunk, *hooks.failAfterBytes - written);
        }
        const ssize_t result = ::write(fd, bytes.data() + written, chunk);
        if (result < 0) {
            // Interrupted by a signal before anything was written, so the same chunk is tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            fail(errno, "cannot write file", target);
        }
        written += static_cast<std::size_t>(result);
        reach(hooks, AtomicWriteStep::chunkWritten);
    }
}

void syncFolder(const std::filesystem::path& folder) {
    // Best effort: the new content is already in place, and some file systems cannot sync a
    // folder at all, so a failure here is no failure of the write.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The one file name whose reads are refused; none means no read is refused this way. The mutex
// guards it, as the setter and the readers may be on different threads.
struct RefusedReads {
    std::mutex mutex;
    std::optional<std::string> fileName;
};

// Made on first use, which the language keeps safe between threads and free of any order among
// global objects.
RefusedReads& refusedReads() {
    static RefusedReads refused;
    return refused;
}

[[noreturn]] void holdForever(const std::filesystem::path& path) {
    const std::string line = "planted fault " + std::string(heldWriteFaultPrefix) +
                             path.filename().string() + ": this write of " + path.string() +
                             " is held before its rename for good\n";
    (void)::write(STDERR_FILENO, line.data(), line.size());
    // A wait nothing ends, as a write stuck in the file system would be.
    std::mutex never;
    std::condition_variable wakes;
    std::unique_lock lock(never);
    // The condition stays false, so a spurious wakeup goes straight back to waiting.
    wakes.wait(lock, [] { return false; });
    // The function is declared not to return, and returning from it would be undefined behaviour;
    // this closes that path.
    std::abort();
}

// Refusals made by refuseStorage, each an act with a place in the form comparedPlace gives. Both
// sides of a comparison must have that form.
struct RefusedStorage {
    std::mutex mutex;
    std::vector<std::pair<StorageAct, std::filesystem::path>> places;
};

RefusedStorage& refusedStorage() {
    static RefusedStorage refused;
    return refused;
}

// Works on the text of the path: the file need not exist, and symbolic links are not resolved. In
// the folder /home/u, "a/../b/" becomes "/home/u/b". If the current folder cannot be found, the
// path is compared as given.
std::filesystem::path comparedPlace(const std::filesystem::path& place) {
    std::error_code ignored;
    auto absolute = std::filesystem::absolute(place, ignored);
    if (absolute.empty()) {
        absolute = place;
    }
    auto normal = absolute.lexically_normal();
    // "folder/" and "folder" name one place.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

// The place is the file itself or a folder on its path.
bool placeHolds(const std::filesystem::path& place, const std::filesystem::path& file) {
    // Compares part by part, not by characters, so "/a/b" holds "/a/b" and "/a/b/c" but not
    // "/a/bc". A file path shorter than the place ends the loop before its end is read.
    auto at = file.begin();
    for (auto part = place.begin(); part != place.end(); ++part, ++at) {
        if (at == file.end() || *at != *part) {
            return false;
        }
    }
    return true;
}

// Two switches refuse a read, a planted fault and the name set by refuseReadsOfFilesNamed. Both
// look only at the last part of the path, so files of that name in any folder are refused.
// openRegularFile asks this; readFile does not.
bool readRefusedBySeam(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (plantedFaultsCompiled() && plantedFault(std::string(refusedReadFaultPrefix) + name)) {
        return true;
    }
    auto& refused = refusedReads();
    const std::lock_guard lock(refused.mutex);
    return refused.fileName && *refused.fileName == name;
}

} // namespace

// The content goes to a temporary file beside the target, and the rename puts it in place in one
// step: a reader sees the old content or the new, not a mixture. A failure up to and including the
// rename throws and leaves the target as it was.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteHooks& hooks, AtomicWriteDurability durability) {
    const bool synced = durability == AtomicWriteDurability::synced;
    // A path such as "folder/" names no file to replace.
    if (!path.has_filename()) {
        fail(EISDIR, "cannot write file", path);
    }
    // Refusals come before the gate and the temporary file, so a refused write leaves nothing
    // behind and reports no step.
    if (plantedFaultsCompiled() &&
        plantedFault(std::string(refusedWriteFaultPrefix) + path.filename().string())) {
        fail(EACCES, "cannot write file", path);
    }
    if (storageRefused(StorageAct::write, path)) {
        fail(EACCES, "cannot write file", path);
    }
    // Held until the function ends, so the folder's sync still falls within the passage. A
    // caller's own gate takes the place of the process's one.
    const AtomicWriteGate::Passage passage(hooks.gate ? *hooks.gate : AtomicWriteGate::process());
    reach(hooks, AtomicWriteStep::started);
    // A bare file name has an empty parent path, which syncFolder could not open; "." names the
    // same folder.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

    // A hidden name in the same folder, so the rename stays on one file system.
    std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp replaces the X's in the pattern itself, so afterwards the pattern holds the real
    // name. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int rawFd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (rawFd < 0) {
        fail(errno, "cannot create temporary file for", path);
    }
    FileDescriptor fd(rawFd);
    // From here on, leaving the function by an exception removes the temporary file.
    TemporaryFile temporary(pattern);
    reach(hooks, AtomicWriteStep::temporaryCreated);

    // mkostemp makes the file 0600; a file being replaced keeps its permission bits.
    struct stat existing {};
    // When nothing is at the path yet, stat fails and the new file keeps 0600.
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        if (::fchmod(fd.get(), existing.st_mode & 07777) != 0) {
            fail(errno, "cannot set mode of temporary file for", path);
        }
    }

    writeAll(fd.get(), bytes, hooks, path);
    // Must come before the rename. Otherwise a power cut could leave the target's name on a file
    // whose content had not reached the disk.
    if (synced && ::fsync(fd.get()) != 0) {
        fail(errno, "cannot sync file", path);
    }
    // The step is reported for writes that are not synced too, as is folderSynced below, so an
    // observer sees the same sequence either way.
    reach(hooks, AtomicWriteStep::contentSynced);
    // Closed by hand to see the result, since some file systems report a failed write only at this
    // point.
    if (const int error = fd.close(); error != 0) {
        fail(error, "cannot close file", path);
    }
    reach(hooks, AtomicWriteStep::temporaryClosed);

    // Everything is written but the target is still the old file. An exception from the hook
    // leaves it so and removes the temporary file.
    if (hooks.beforeRename) {
        hooks.beforeRename(temporary.path());
    }
    if (plantedFaultsCompiled() &&
        plantedFault(std::string(heldWriteFaultPrefix) + path.filename().string())) {
        holdForever(path);
    }

    if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
        fail(errno, "cannot replace file", path);
    }
    // The temporary name is gone now. Releasing it before the next hook runs means an exception
    // there unlinks nothing.
    temporary.release();
    reach(hooks, AtomicWriteStep::renamed);
    if (synced) {
        syncFolder(folder);
    }
    reach(hooks, AtomicWriteStep::folderSynced);
}

// Passes the characters on as bytes, with no terminator and no conversion. An empty text makes an
// empty file.
void writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const AtomicWriteHooks& hooks, AtomicWriteDurability durability) {
    writeFileAtomically(path,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        hooks, durability);
}

// Gives the message of the error code alone, without the path and wording that what() would add.
// An exception without a code gets the general sentence.
std::string writeFailureReason(const std::exception& error) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        return system->code().message();
    }
    return "it could not be written out";
}

// The same refusal made twice is stored twice; one allowStorage removes both.
void refuseStorage(StorageAct act, const std::filesystem::path& place) {
    auto& refused = refusedStorage();
    const std::lock_guard lock(refused.mutex);
    refused.places.emplace_back(act, comparedPlace(place));
}

void allowStorage(StorageAct act, const std::filesystem::path& place) {
    const auto compared = comparedPlace(place);
    auto& refused = refusedStorage();
    const std::lock_guard lock(refused.mutex);
    // Only an equal place is lifted: allowing "/data/x" leaves a refusal of "/data" standing, and
    // with it that of "/data/x".
    std::erase_if(refused.places, [&](const auto& entry) {
        return entry.first == act && entry.second == compared;
    });
}

bool storageRefused(StorageAct act, const std::filesystem::path& file) {
    auto& refused = refusedStorage();
    const std::lock_guard lock(refused.mutex);
    // With no refusals set, the path is not worked out at all, which keeps the ordinary write and
    // removal cheap.
    if (refused.places.empty()) {
        return false;
    }
    const auto compared = comparedPlace(file);
    return std::any_of(refused.places.begin(), refused.places.end(), [&](const auto& entry) {
        // A refusal of writes for "/data" covers "/data/x/y", but not the removal of that file,
        // which is an act of its own.
        return entry.first == act && placeHolds(entry.second, compared);
    });
}

// Returns false when nothing was there, which is no error. A refusal or a failed removal throws.
bool removeFile(const std::filesystem::path& path) {
    if (storageRefused(StorageAct::removal, path)) {
        fail(EACCES, "cannot remove file", path);
    }
    std::error_code error;
    const bool removed = std::filesystem::remove(path, error);
    if (error) {
        throw std::filesystem::filesystem_error("cannot remove file", path, error);
    }
    return removed;
}

void refuseReadsOfFilesNamed(std::optional<std::string> fileName) {
    auto& refused = refusedReads();
    const std::lock_guard lock(refused.mutex);
    // There is room for one name: a new one replaces the last, and none lifts the refusal.
    refused.fileName = std::move(fileName);
}

namespace detail {

// Between the two calls the file has both names, so a stop there loses nothing. If the old name
// cannot be dropped, the new one is taken away again and the move counts as not done.
void moveFileNoReplaceByLink(const std::filesystem::path& from, const std::filesystem::path& to) {
    // link() refuses an existing destination; only then is the source name dropped.
    if (::link(from.c_str(), to.c_str()) != 0) {
        fail(errno, "cannot move file", from, to);
    }
    if (::unlink(from.c_str()) != 0) {
        // Saved first, because the unlink that follows may overwrite errno.
        const int error = errno;
        ::unlink(to.c_str());
        fail(error, "cannot move file", from, to);
    }
}

} // namespace detail

// The kernel checks for the destination and renames in one step, so no other process can create
// the file in between. An existing destination ends in the error below.
void moveFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return;
    }
    const int error = errno;
    // EINVAL comes from a file system that does not know the flag, ENOSYS from a kernel without
    // the call. Other errors would not be helped by the link way.
    if (error == EINVAL || error == ENOSYS) {
        detail::moveFileNoReplaceByLink(from, to);
        return;
    }
    fail(error, "cannot move file", from, to);
}

// Tells a missing file (none) from an empty one (an empty vector). ENOTDIR counts as missing: a
// part of the path is a file, so nothing can lie below it.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path) {
    const int rawFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (rawFd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        fail(errno, "cannot read file", path);
    }
    FileDescriptor fd(rawFd);
    std::vector<std::uint8_t> bytes;
    struct stat info {};
    // The size only saves reallocations; the loop reads until the end. Files under /proc, for
    // instance, report 0 and still have content.
    if (::fstat(fd.get(), &info) == 0 && info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t result = ::read(fd.get(), buffer, sizeof buffer);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno, "cannot read file", path);
        }
        if (result == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + result);
    }
    return bytes;
}

namespace {

// Counts what readInto reads; readFile's bytes are not in it. Atomic, so that reads on several
// threads add up correctly.
std::atomic<std::uint64_t> fileBytesRead{0};

// The open regular file at the path, the read fault seam first; none when nothing is there.
std::optional<FileDescriptor> openRegularFile(const std::filesystem::path& path,
                                              SymbolicLinks links, struct stat& info) {
    if (readRefusedBySeam(path)) {
        fail(EACCES, "cannot read file", path);
    }
    // O_NONBLOCK keeps a pipe or device at the path from holding the caller; it changes
    // nothing for a regular file.
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == SymbolicLinks::refuse ? O_NOFOLLOW : 0);
    const int rawFd = ::open(path.c_str(), flags);
    if (rawFd < 0) {
        // A symbolic link refused by O_NOFOLLOW gives ELOOP, so it is thrown as an error and not
        // taken for a missing file.
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        fail(errno, "cannot read file", path);
    }
    FileDescriptor fd(rawFd);
    // Asks the open descriptor, not the path, so the type and size belong to the very file that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0) {
        fail(errno, "cannot read file", path);
    }
    if (!S_ISREG(info.st_mode)) {
        fail(EINVAL, "not a regular file", path);
    }
    return fd;
}

// Up to `count` bytes more into `bytes`, counted; whether the file ended first.
bool readInto(const FileDescriptor& fd, const std::filesystem::path& path,
              std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::uint8_t buffer[65536];
    // True comes only from a read that returns 0. If the count runs out exactly at the file's end
    // the answer is false, as the end was not seen.
    while (count > 0) {
        const ssize_t result = ::read(fd.get(), buffer, std::min(count, sizeof buffer));
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno, "cannot read file", path);
        }
        if (result == 0) {
            return true;
        }
        fileBytesRead += static_cast<std::uint64_t>(result);
        bytes.insert(bytes.end(), buffer, buffer + result);
        count -= static_cast<std::size_t>(result);
    }
    return false;
}

} // namespace

std::optional<std::vector<std::uint8_t>>
readRegularFile(const std::filesystem::path& path, std::size_t maxBytes, SymbolicLinks links) {
    struct stat info {};
    const auto fd = openRegularFile(path, links, info);
    if (!fd) {
        return std::nullopt;
    }
    // Checked before any memory is reserved, so a huge file costs nothing. The negative test comes
    // first because the cast would turn such a size into a huge one.
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        fail(EFBIG, "file too large", path);
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    // One byte past the bound tells a file that grew beyond it while it was read.
    const std::size_t room =
        maxBytes == std::numeric_limits<std::size_t>::max() ? maxBytes : maxBytes + 1;
    // With maxBytes 100 the room is 101. A file of 100 bytes leaves 1 to ask for, the next read
    // returns 0 and the content is accepted; one that has grown to 101 uses up the room without
    // showing its end and is refused.
    if (!readInto(*fd, path, bytes, room) || bytes.size() > maxBytes) {
        fail(EFBIG, "file too large", path);
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> readFileHead(const std::filesystem::path& path,
                                                      std::size_t count, SymbolicLinks links) {
    struct stat info {};
    const auto fd = openRegularFile(path, links, info);
    if (!fd) {
        return std::nullopt;
    }
    // No bound on the file's size is needed here, as at most count bytes are taken. A shorter file
    // gives what it has, and an empty one an empty vector.
    std::vector<std::uint8_t> bytes;
    (void)readInto(*fd, path, bytes, count);
    return bytes;
}

// The running total over the process's life; compare two calls to learn what the work between them
// read.
std::uint64_t bytesReadFromFiles() {
    return fileBytesRead.load();
}

} // namespace vorlane::platform
