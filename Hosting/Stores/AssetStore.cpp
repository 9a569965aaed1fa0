// The content-addressed asset folder: writes through locked temporaries and a no-replace move,
// bounded reads, listings and the sweep of cut-short writes, all run on the store's worker.
#include "Hosting/Stores/AssetStore.h"

#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/FileDescriptor.h"
#include "Platform/Storage/SupportDirectory.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vorlane {

// Keeps pieces of content in one folder, each under the SHA-256 of its bytes, so storing the same
// bytes twice leaves one file. The methods that return a Task wrap their work in a closure sharing
// this Core and hand it to the worker, where it runs under the Core's mutex. A write goes to a
// locked temporary, is flushed, and then moves to its digest name. The sweep tells abandoned
// temporaries from live ones by trying the same lock, so a writer must keep its descriptor open
// until the move is done.
struct AssetStore::Core {
    std::filesystem::path directory;
    Limits limits;
    // Keeps this store's operations one at a time, whichever worker runs them.
    mutable std::mutex serial;
};

namespace {

using Descriptor = platform::FileDescriptor;

namespace fs = std::filesystem;

std::optional<fs::path>& overrideDirectory() {
    static std::optional<fs::path> value;
    return value;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Uses lstat, so a symbolic link is judged as itself and yields nothing, like a folder or a
// missing name.
std::optional<std::int64_t> regularFileSize(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(info.st_size);
}

// The names in the folder; empty when it is missing or cannot be read.
std::vector<std::string> listing(const fs::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    if (error) {
        return names;
    }
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) {
            break;
        }
        // Names are gathered in full before a caller acts on them, so reclaimNow removes nothing
        // from a folder still being iterated.
        names.push_back(entries->path().filename().string());
    }
    return names;
}

// write may take only part of the buffer, so each round starts where the last one stopped: of 10
// bytes with 4 taken, the next call offers 6 from offset 4. An interrupted call is repeated; any
// other error ends the write.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// Waits while another descriptor holds the lock. flock ties the lock to the open file, so closing
// the descriptor gives it up.
bool lockFile(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// A new temporary of this write, locked before any sweep can see its name: it is made without
// a name, locked, and only then linked in as ".incoming-<UUID>".
std::optional<std::pair<fs::path, int>> lockedUnnamedTemporary(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::nullopt;
    }
    if (lockFile(fd)) {
        const fs::path path =
            directory / (std::string(AssetStore::temporaryPrefix) + platform::makeUuidString());
        // A file without a name has no path to link from, so its entry under /proc/self/fd stands
        // in, and AT_SYMLINK_FOLLOW makes linkat link the file behind that entry instead of the
        // entry itself.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return std::make_pair(path, fd);
        }
    }
    ::close(fd);
    return std::nullopt;
}

// Where the file system cannot make a file without a name: a named temporary, created and then
// locked. A sweep may take it between the two; it is unlinked by then, and another is made.
std::optional<std::pair<fs::path, int>> lockedNamedTemporary(const fs::path& directory) {
    // A name already taken and a temporary lost to a sweep each use up one attempt, so the loop is
    // bounded.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const fs::path path =
            directory / (std::string(AssetStore::temporaryPrefix) + platform::makeUuidString());
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        if (!lockFile(fd)) {
            ::close(fd);
            ::unlink(path.c_str());
            return std::nullopt;
        }
        // A sweep that got the lock first may have removed the name while lockFile waited. A link
        // count of 0 shows that, and writing on would leave nothing to move to the digest name.
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_nlink > 0) {
            return std::make_pair(path, fd);
        }
        ::close(fd);
    }
    return std::nullopt;
}

// The temporary of one write, locked for as long as the write holds it open, so a sweep never
// takes a write in flight.
std::optional<std::pair<fs::path, int>> lockedTemporary(const fs::path& directory) {
    if (auto temporary = lockedUnnamedTemporary(directory)) {
        return temporary;
    }
    return lockedNamedTemporary(directory);
}

// A temporary that nobody is writing, opened and locked so no writer can take it meanwhile;
// absent for a write in flight or a name that is gone. An entry that cannot be opened at all
// (a link, no permission) is no write of a store, which writes only through files it opened,
// so it counts as stranded without a lock.
struct IdleTemporary {
    // Holds the lock along with the descriptor, so the entry stays claimed for as long as this
    // object lives; -1 where the entry could not be opened.
    Descriptor fd;
    std::int64_t size;
};

std::optional<IdleTemporary> idleTemporary(const fs::path& path) {
    // O_NOFOLLOW makes a link fail to open instead of leading to its target, and O_NONBLOCK keeps
    // a FIFO without a writer from stalling the sweep.
    const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (raw < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        // With no descriptor to ask, the size comes from the name; a link counts 0 bytes.
        return IdleTemporary{Descriptor(-1), regularFileSize(path).value_or(0)};
    }
    IdleTemporary idle{Descriptor(raw), 0};
    // Without LOCK_NB the sweep would wait for the write to end, holding the store's mutex all the
    // while. The conflict shows even between two descriptors of one process.
    if (::flock(raw, LOCK_EX | LOCK_NB) != 0) {
        return std::nullopt; // a write in flight
    }
    // Between open and flock a writer may have finished and moved the file to its digest name, and
    // the lock is then on a stored asset. The name must still lead to the same inode and device
    // before the entry counts as abandoned.
    struct stat opened {};
    struct stat named {};
    if (::fstat(raw, &opened) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        opened.st_ino != named.st_ino || opened.st_dev != named.st_dev || opened.st_nlink == 0) {
        return std::nullopt;
    }
    idle.size = S_ISREG(opened.st_mode) ? static_cast<std::int64_t>(opened.st_size) : 0;
    return idle;
}

AssetWrite storeNow(const AssetStore::Core& core, std::span<const std::uint8_t> bytes) {
    std::lock_guard serial(core.serial);
    const std::string digest = platform::sha256Hex(bytes);
    const fs::path target = core.directory / digest;
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link under the digest name counts
    // as stored. This comes before the size limit, so content already present is reported whatever
    // its size.
    if (fs::exists(fs::symlink_status(target, error))) {
        return AssetWrite{digest, true};
    }
    if (bytes.size() > core.limits.maximumAssetBytes) {
        throw AssetStoreError::unwritableStore();
    }
    try {
        platform::ensureDirectory(core.directory);
    } catch (const std::exception&) {
        throw AssetStoreError::unwritableStore();
    }
    auto temporary = lockedTemporary(core.directory);
    if (!temporary) {
        throw AssetStoreError::unwritableStore();
    }
    const auto& [temporaryPath, rawFd] = *temporary;
    Descriptor fd(rawFd); // held, with its lock, until the content has its final name
    // The flush comes before the move; otherwise a power loss could leave a digest name on content
    // that never fully reached the disk.
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
        ::unlink(temporaryPath.c_str());
        throw AssetStoreError::unwritableStore();
    }
    try {
        platform::moveFileNoReplace(temporaryPath, target);
        return AssetWrite{digest, false};
    } catch (const std::exception&) {
        ::unlink(temporaryPath.c_str());
        // Another writer may have stored the same content meanwhile.
        if (fs::exists(fs::symlink_status(target, error))) {
            return AssetWrite{digest, true};
        }
        throw AssetStoreError::unwritableStore();
    }
}

// Any exception from the read becomes an absent value. It takes no lock, so the caller must hold
// serial.
std::optional<std::vector<std::uint8_t>> readBounded(const fs::path& path, std::size_t limit) {
    try {
        return platform::readRegularFile(path, limit, platform::SymbolicLinks::refuse);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<AssetMetadata> metadataNow(const AssetStore::Core& core, const std::string& digest) {
    std::lock_guard serial(core.serial);
    auto bytes = readBounded(core.directory / (digest + std::string(AssetStore::sidecarSuffix)),
                             core.limits.maximumSidecarBytes);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        const nlohmann::json document = platform::JsonReader::parse(*bytes);
        AssetMetadata metadata;
        fromJson(platform::JsonReader(document), metadata);
        return metadata;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

AssetStrandedWrites strandedNow(const AssetStore::Core& core) {
    std::lock_guard serial(core.serial);
    AssetStrandedWrites stranded;
    for (const std::string& name : listing(core.directory)) {
        if (!startsWith(name, AssetStore::temporaryPrefix)) {
            // Only while this fault is planted do entries without the prefix count; reclaimNow has
            // no such branch and passes them over.
            if (platform::plantedFault("sweep-counts-adopted-media")) {
                std::error_code error;
                const auto size = fs::file_size(core.directory / name, error);
                if (!error) {
                    stranded.count += 1;
                    stranded.byteCount += static_cast<std::int64_t>(size);
                }
            }
            continue;
        }
        // The lock ends with this block, so the totals describe a passing moment. A writer that
        // waited for it finds its name intact and goes on.
        if (auto idle = idleTemporary(core.directory / name)) {
            stranded.count += 1;
            stranded.byteCount += idle->size;
        }
    }
    return stranded;
}

AssetStrandedWriteOutcome reclaimNow(const AssetStore::Core& core) {
    std::lock_guard serial(core.serial);
    AssetStrandedWriteOutcome outcome;
    for (const std::string& name : listing(core.directory)) {
        if (!startsWith(name, AssetStore::temporaryPrefix)) {
            continue;
        }
        const fs::path path = core.directory / name;
        // The lock is held across the removal, so no writer can be using the name.
        auto idle = idleTemporary(path);
        if (!idle) {
            continue;
        }
        std::error_code error;
        // Entries that could not be removed stay out of the outcome. A writer waiting for this
        // lock in lockedNamedTemporary then sees a link count of 0 and makes another file.
        if (fs::remove(path, error) && !error) {
            outcome.removed.push_back(name);
            outcome.byteCount += idle->size;
        }
    }
    return outcome;
}

// Joins the digest to a path unchecked, so callers must test it with isWellFormedHash first, as
// deleteAsset does. The result speaks of the asset alone: with the asset missing, a leftover
// sidecar is still tried but the answer is false.
bool deleteNow(const AssetStore::Core& core, const std::string& digest) {
    std::lock_guard serial(core.serial);
    const fs::path asset = core.directory / digest;
    const bool removed = ::unlink(asset.c_str()) == 0;
    const fs::path sidecar = core.directory / (digest + std::string(AssetStore::sidecarSuffix));
    if (!platform::plantedFault("asset-delete-keeps-sidecar")) {
        ::unlink(sidecar.c_str());
    }
    return removed;
}

} // namespace

const char* AssetStoreError::what() const noexcept {
    return kind_ == Kind::unreadableSource ? "unreadableSource" : "unwritableStore";
}

nlohmann::json toJson(const AssetMetadata& value) {
    nlohmann::json object = nlohmann::json::object();
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"author", &value.author},
        {"sourceURL", &value.sourceURL},
        {"credits", &value.credits},
        {"description", &value.description},
    };
    for (const auto& [key, field] : fields) {
        // Unset fields are left out, not written as null, while a set but empty text is kept.
        if (*field) {
            object[key] = **field;
        }
    }
    return object;
}

void fromJson(const platform::JsonReader& reader, AssetMetadata& out) {
    reader.asObject();
    out = AssetMetadata{reader.optionalString("author"), reader.optionalString("sourceURL"),
                        reader.optionalString("credits"), reader.optionalString("description")};
}

// Keeps a bare pointer to the worker, which must outlive the store's use of it. The Core is shared
// so that queued closures keep the folder path, limits and mutex alive after the store is gone.
// The folder itself is made by storeNow.
AssetStore::AssetStore(std::filesystem::path directory, platform::Worker& worker, Limits limits)
    : worker_(&worker) {
    auto core = std::make_shared<Core>();
    core->directory = std::move(directory);
    core->limits = limits;
    core_ = std::move(core);
}

AssetStore::AssetStore(std::filesystem::path directory, platform::Worker& worker)
    : AssetStore(std::move(directory), worker, Limits{}) {}

const std::filesystem::path& AssetStore::directory() const {
    return core_->directory;
}

const AssetStore::Limits& AssetStore::limits() const {
    return core_->limits;
}

platform::Task<AssetWrite> AssetStore::store(std::vector<std::uint8_t> bytes) {
    auto work = [core = core_, bytes = std::move(bytes)] { return storeNow(*core, bytes); };
    return platform::runOffMain(*worker_, std::move(work));
}

platform::Task<std::optional<std::vector<std::uint8_t>>> AssetStore::data(std::string hash) {
    auto work = [core = core_, hash = std::move(hash)] {
        // Checked before the hash joins a path, so "../x" or a temporary's name reads as absent
        // without touching the disk.
        if (!isWellFormedHash(hash)) {
            return std::optional<std::vector<std::uint8_t>>();
        }
        // Locked here because readBounded does not lock. The functions ending in Now lock for
        // themselves, and std::mutex is not recursive, so never hold serial around a call to them.
        std::lock_guard serial(core->serial);
        return readBounded(core->directory / hash, core->limits.maximumAssetBytes);
    };
    return platform::runOffMain(*worker_, std::move(work));
}

platform::Task<std::optional<std::int64_t>> AssetStore::size(std::string hash) {
    auto work = [core = core_, hash = std::move(hash)] {
        if (!isWellFormedHash(hash)) {
            return std::optional<std::int64_t>();
        }
        std::lock_guard serial(core->serial);
        return regularFileSize(core->directory / hash);
    };
    return platform::runOffMain(*worker_, std::move(work));
}

platform::Task<std::optional<AssetMetadata>> AssetStore::metadata(std::string hash) {
    auto work = [core = core_, hash = std::move(hash)] {
        if (!isWellFormedHash(hash)) {
            return std::optional<AssetMetadata>();
        }
        return metadataNow(*core, hash);
    };
    return platform::runOffMain(*worker_, std::move(work));
}

platform::Task<std::set<std::string>> AssetStore::allHashes() {
    auto work = [core = core_] {
        std::lock_guard serial(core->serial);
        std::set<std::string> hashes;
        for (std::string& name : listing(core->directory)) {
            // Temporaries fail this test by their prefix. The name alone decides; content is not
            // hashed again.
            if (isWellFormedHash(name)) {
                hashes.insert(std::move(name));
            }
        }
        return hashes;
    };
    return platform::runOffMain(*worker_, std::move(work));
}

platform::Task<AssetStrandedWrites> AssetStore::strandedWrites() {
    auto work = [core = core_] { return strandedNow(*core); };
    return platform::runOffMain(*worker_, std::move(work));
}

platform::Task<AssetStrandedWriteOutcome> AssetStore::reclaimStrandedWrites() {
    auto work = [core = core_] { return reclaimNow(*core); };
    return platform::runOffMain(*worker_, std::move(work));
}

platform::Task<bool> AssetStore::deleteAsset(std::string hash) {
    auto work = [core = core_, hash = std::move(hash)] {
        return isWellFormedHash(hash) && deleteNow(*core, hash);
    };
    return platform::runOffMain(*worker_, std::move(work));
}

std::filesystem::path AssetStore::defaultDirectory() {
    if (const auto& override = overrideDirectory()) {
        return *override;
    }
    return SupportDirectory::url() / "assets";
}

std::optional<std::filesystem::path> AssetStore::testOverrideDirectoryURL() {
    return overrideDirectory();
}

// A store keeps the folder it was built with, so a change here affects only later calls of
// defaultDirectory.
void AssetStore::setTestOverrideDirectoryURL(std::optional<std::filesystem::path> url) {
    platform::assertMainThread("AssetStore.setTestOverrideDirectoryURL");
    overrideDirectory() = std::move(url);
}

std::string AssetStore::hash(std::span<const std::uint8_t> bytes) {
    return platform::sha256Hex(bytes);
}

// SHA-256 gives 32 bytes, hence 64 hex digits. Upper case is refused, so a digest has one spelling
// and one file name.
bool AssetStore::isWellFormedHash(std::string_view text) {
    if (text.size() != 64) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace vorlane
