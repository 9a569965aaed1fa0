// Whole-file reads and writes that never leave a half-written file, and a move that refuses to
// replace an existing destination.
#pragma once

#include "Platform/Storage/AtomicWriteGate.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// The points a write passes, in order; chunkWritten comes once per write call.
enum class AtomicWriteStep {
    started,
    temporaryCreated,
    chunkWritten,
    contentSynced,
    temporaryClosed,
    renamed,
    folderSynced,
};

// Test seams of writeFileAtomically, to show what an interrupted write leaves behind.
struct AtomicWriteHooks {
    // Runs at every step of the write; a test process may end itself here to show what a
    // write killed at that point leaves behind. Whatever it throws is passed on after the
    // temporary file is removed.
    std::function<void(AtomicWriteStep step)> atStep;
    // When set, each write call takes at most this many bytes (at least one), so a test sees
    // partial content in the temporary file.
    std::optional<std::size_t> chunkBytes;
    // Runs after the temporary file is written, synced and closed, before it is renamed over
    // the target; it receives the temporary file's path. Whatever it throws is passed on after
    // the temporary file is removed.
    std::function<void(const std::filesystem::path& temporaryFile)> beforeRename;
    // When set, the disk seems to fill up after this many bytes: the write fails with ENOSPC.
    std::optional<std::size_t> failAfterBytes;
    // The gate the write passes; the process's own when null.
    AtomicWriteGate* gate = nullptr;
};

// Whether a write is on the disk when it returns (synced), or only in place for every reader:
// for what the program can make again (a cache), where a crash that loses it costs nothing and
// the sync would cost the thread that writes.
enum class AtomicWriteDurability { synced, unsynced };

// Replaces the file's content as one step: the bytes go to a new temporary file in the same
// folder (mode 0600, or the existing file's permission bits), which is synced and renamed over
// the target; the folder is then synced. Readers see the old content or the new, never a mix.
// On failure the temporary file is removed, the old file stays whole, and std::system_error
// (a std::filesystem::filesystem_error naming the path) is thrown. The write passes its gate
// first (AtomicWriteGate), and counts as under way there until it returns. An unsynced write
// skips both syncs and is otherwise the same.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteHooks& hooks = {},
                         AtomicWriteDurability durability = AtomicWriteDurability::synced);
void writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const AtomicWriteHooks& hooks = {},
                         AtomicWriteDurability durability = AtomicWriteDurability::synced);

// Why a write failed, as the user reads it: a system error's own message ("Permission
// denied"), else that it could not be written out.
std::string writeFailureReason(const std::exception& error);

// Moves a file, failing with std::system_error (EEXIST) when the destination already exists,
// which is then left untouched. Uses renameat2(RENAME_NOREPLACE), or a hard link and unlink
// where the file system does not support that.
void moveFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The whole content of a file; absent when the file (or a folder on its path) does not exist.
// Other failures, such as a folder at the path or no permission, throw std::system_error.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path);

// Whether a read may follow a symbolic link at the path itself.
enum class SymbolicLinks { follow, refuse };

// The whole content of a regular file of at most `maxBytes` bytes; absent when nothing is at
// the path (or a folder on its path is missing). Never waits on a pipe or device. Throws
// std::system_error naming the path: EFBIG for a larger file (also one that grows past the
// bound while it is read), ELOOP for a symbolic link that `links` refuses, EINVAL for anything
// that is not a regular file (a folder, a pipe, a device), and the system's own error otherwise.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& path,
                                                         std::size_t maxBytes, SymbolicLinks links);

// The first `count` bytes of a regular file, fewer when it is shorter, read as readRegularFile
// reads (the read fault seam and `links` included) but never refused for its size; absent when
// nothing is at the path. Throws std::system_error as readRegularFile does otherwise.
std::optional<std::vector<std::uint8_t>> readFileHead(const std::filesystem::path& path,
                                                      std::size_t count, SymbolicLinks links);

// How many bytes readRegularFile and readFileHead have taken from files in this process, so that
// a check can tell how much of a file a reader read before it refused it.
std::uint64_t bytesReadFromFiles();

// The read fault seam: root reads past every permission bit, so a read the system would refuse
// (a store this process holds no grant for) is staged here. While a file name is refused, every
// readRegularFile of a file with that name throws std::system_error (EACCES) before opening
// it. A launch of the test command's builds refuses the name that follows "storage-read-refused:"
// in its planted fault; tests set one with refuseReadsOfFilesNamed (nothing undoes it).
inline constexpr std::string_view refusedReadFaultPrefix = "storage-read-refused:";
// Likewise for writes: writeFileAtomically of a file whose name follows "storage-write-refused:"
// in the launch's planted fault throws std::system_error (EACCES) before writing anything.
inline constexpr std::string_view refusedWriteFaultPrefix = "storage-write-refused:";
// And a write that never ends: writeFileAtomically of a file whose name follows
// "storage-write-held:" stops for good once its temporary file is complete, before the rename,
// after saying so in one line on stderr; the thread that writes is held there, as one stuck in
// the file system would be.
inline constexpr std::string_view heldWriteFaultPrefix = "storage-write-held:";
void refuseReadsOfFilesNamed(std::optional<std::string> fileName);

// The write and removal fault seam a check arms and clears while it runs, for the same reason:
// root writes and removes past every permission bit and the immutable flag needs privileges, so
// a write or a removal the system would refuse is staged here. While a place is refused for an
// act, that act on the file at the place, or on any file inside the folder at the place, throws
// std::system_error (EACCES) before touching anything: writeFileAtomically for writes, removeFile
// for removals. Places are compared as absolute, lexically normal paths. A refusal stays until
// the same act and place are allowed again; allowing what was not refused does nothing.
enum class StorageAct { write, removal };
void refuseStorage(StorageAct act, const std::filesystem::path& place);
void allowStorage(StorageAct act, const std::filesystem::path& place);
// Whether the act on the file is refused now.
bool storageRefused(StorageAct act, const std::filesystem::path& file);

// Removes the file (or empty folder) at the path as std::filesystem::remove does, through the
// removal fault seam: true when something was removed, false when nothing was there. Throws
// std::system_error, the seam's EACCES or the system's own error.
bool removeFile(const std::filesystem::path& path);

namespace detail {
// The hard-link fallback of moveFileNoReplace, callable on its own so it can be tested on file
// systems where renameat2 works.
void moveFileNoReplaceByLink(const std::filesystem::path& from, const std::filesystem::path& to);
} // namespace detail

} // namespace vorlane::platform
