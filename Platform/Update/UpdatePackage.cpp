#include "Platform/Update/UpdatePackage.h"

#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ArchiveReader.h"
#include "Platform/Archive/ArchiveWriter.h"
#include "Platform/Archive/CompressedStream.h"
#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Update/UpdateFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <new>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace vorlane::platform::update {

namespace fs = std::filesystem;

namespace {

constexpr char kFileType = 'F';
constexpr char kDirectoryType = 'D';
constexpr char kLinkType = 'L';
// The most a manifest may take, and all an archive may unpack to: far above any release, far
// below what would exhaust a user's disk or memory before the checks refuse it.
constexpr std::uint64_t kManifestLimit = 64ull << 20;
constexpr std::uint64_t kUnpackedLimit = archiveByteLimit;
// Files go to disk through a buffer of this size, whatever size they declare.
constexpr std::size_t kPieceSize = 1 << 20;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

ArchiveHeader headerFor(const std::string& path, char type, std::uint32_t mode) {
    ArchiveHeader header;
    header.append(ArchiveField::string("PAT", path));
    header.append(ArchiveField::unsignedInteger("TYP", static_cast<std::uint8_t>(type)));
    header.append(ArchiveField::unsignedInteger("MOD", mode));
    return header;
}

std::variant<PackedArchive, UpdateError> pack(const fs::path& tree, const UpdateManifest& manifest,
                                              const UpdateManifest* old, ArchiveStorage storage) {
    PackedArchive packed;
    packed.manifestBytes = writeManifest(manifest);
    packed.manifestSha256 = manifestDigest(bytesOf(packed.manifestBytes));
    try {
        ArchiveWriter writer;
        ArchiveHeader first = headerFor(std::string(manifestFileName), kFileType, 0644);
        if (old != nullptr)
            first.append(ArchiveField::flag("DLT"));
        first.append(ArchiveField::blob("DAT", packed.manifestBytes.size()));
        writer.writeHeader(first);
        writer.writeBlob("DAT", bytesOf(packed.manifestBytes));
        for (const ManifestEntry& entry : manifest.entries) {
            switch (entry.kind) {
            case ManifestEntryKind::directory:
                writer.writeHeader(headerFor(entry.path, kDirectoryType, entry.mode));
                break;
            case ManifestEntryKind::link: {
                ArchiveHeader header = headerFor(entry.path, kLinkType, 0);
                header.append(ArchiveField::string("LNK", entry.linkTarget));
                writer.writeHeader(header);
                break;
            }
            case ManifestEntryKind::file: {
                if (old != nullptr) {
                    const ManifestEntry* before = old->find(entry.path);
                    if (before != nullptr && before->kind == ManifestEntryKind::file &&
                        before->sha256 == entry.sha256)
                        continue; // taken from the running version's folder
                }
                const auto bytes = readRegularFile(tree / entry.path);
                if (!bytes || sha256Hex(*bytes) != entry.sha256)
                    return UpdateError::make(UpdateErrorCode::packFailed,
                                             entry.path + " changed while it was packed");
                ArchiveHeader header = headerFor(entry.path, kFileType, entry.mode);
                header.append(ArchiveField::blob("DAT", bytes->size()));
                writer.writeHeader(header);
                writer.writeBlob("DAT", *bytes);
                break;
            }
            }
        }
        packed.bytes = writer.finish();
        if (storage == ArchiveStorage::compressed)
            packed.bytes = CompressedStream::compress(packed.bytes);
    } catch (const ArchiveError& error) {
        return UpdateError::make(UpdateErrorCode::archiveMalformed, error.description());
    }
    return packed;
}

std::string stringField(const ArchiveHeader& header, std::string_view key) {
    const ArchiveField* field = header.field(key);
    const auto* value = field != nullptr ? field->as<ArchiveField::String>() : nullptr;
    return value != nullptr ? value->value : std::string();
}

std::optional<std::uint64_t> numberField(const ArchiveHeader& header, std::string_view key) {
    const ArchiveField* field = header.field(key);
    const auto* value = field != nullptr ? field->as<ArchiveField::UnsignedInteger>() : nullptr;
    if (value == nullptr)
        return std::nullopt;
    return value->value;
}

std::optional<std::uint64_t> blobSize(const ArchiveHeader& header, std::string_view key) {
    const ArchiveField* field = header.field(key);
    const auto* value = field != nullptr ? field->as<ArchiveField::Blob>() : nullptr;
    if (value == nullptr)
        return std::nullopt;
    return value->size;
}

// A new file written piece by piece; nothing else may have made it first, and a link in its place
// is never followed. Closed on every way out.
class NewFile {
public:
    explicit NewFile(const fs::path& path)
        : descriptor_(
              ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)) {}
    ~NewFile() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool opened() const { return descriptor_ >= 0; }

    bool write(std::span<const std::uint8_t> bytes) {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t count =
                ::write(descriptor_, bytes.data() + written, bytes.size() - written);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            written += static_cast<std::size_t>(count);
        }
        return true;
    }

    bool finish(std::uint32_t mode) {
        const bool moded = ::fchmod(descriptor_, mode) == 0;
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0 && moded;
    }

private:
    int descriptor_;
};

// Writes a new file that nothing else may have made first; never follows a link in its place.
bool writeNewFile(const fs::path& path, std::span<const std::uint8_t> bytes, std::uint32_t mode) {
    NewFile file(path);
    return file.opened() && file.write(bytes) && file.finish(mode);
}

std::string megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + 999'999) / 1'000'000) + " MB";
}

class Unpacker {
public:
    Unpacker(const fs::path& destination, std::string_view expectedManifestSha256,
             const std::optional<fs::path>& runningVersionDir, const FreeSpaceQuery& freeSpace)
        : destination_(destination), expected_(expectedManifestSha256), running_(runningVersionDir),
          freeSpace_(freeSpace) {}

    std::optional<UpdateError> run(std::span<const std::uint8_t> bytes) {
        try {
            CompressedStream stream(bytes, kUnpackedLimit);
            ArchiveReader reader(stream);
            if (auto error = readManifestEntry(reader))
                return error;
            while (auto header = reader.readHeader()) {
                if (auto error = unpackEntry(reader, *header))
                    return error;
            }
        } catch (const ArchiveError& error) {
            return UpdateError::make(UpdateErrorCode::archiveMalformed, error.description());
        }
        if (auto error = fillFromRunningVersion())
            return error;
        return finish();
    }

private:
    std::optional<UpdateError> readManifestEntry(ArchiveReader& reader) {
        const auto header = reader.readHeader();
        if (!header || stringField(*header, "PAT") != manifestFileName ||
            numberField(*header, "TYP") != static_cast<std::uint8_t>(kFileType))
            return UpdateError::make(UpdateErrorCode::archiveMalformed,
                                     "the archive does not start with its manifest");
        const auto size = blobSize(*header, "DAT");
        if (!size || *size > kManifestLimit)
            return UpdateError::make(UpdateErrorCode::archiveMalformed,
                                     "the archive's manifest has no size it may have");
        manifestBytes_.resize(static_cast<std::size_t>(*size));
        reader.readBlob("DAT", manifestBytes_);
        // The signed item names the manifest; nothing it lists is trusted before this holds.
        if (manifestDigest(manifestBytes_) != expected_)
            return UpdateError::make(UpdateErrorCode::manifestMismatch,
                                     "the manifest is not the one the update server signed");
        auto manifest = readManifest(manifestBytes_);
        if (auto* error = std::get_if<UpdateError>(&manifest))
            return *error;
        manifest_ = std::move(std::get<UpdateManifest>(manifest));
        delta_ = header->field("DLT") != nullptr;
        if (delta_ && !running_)
            return UpdateError::make(UpdateErrorCode::archiveMalformed,
                                     "a delta needs the running version's folder");
        if (auto error = checkRoomForTree())
            return error;
        if (::mkdir(destination_.c_str(), 0700) != 0)
            return UpdateError::make(UpdateErrorCode::installFailed,
                                     "cannot make " + destination_.string() + ": " +
                                         std::strerror(errno));
        made_ = true;
        return std::nullopt;
    }

    // Every byte the tree will take, summed from the signed manifest and checked against the
    // limit and the disk's free space before the first byte is written. A delta's unchanged
    // files are copied from the running version, so they count as well.
    std::optional<UpdateError> checkRoomForTree() const {
        std::uint64_t total = manifestBytes_.size();
        for (const ManifestEntry& entry : manifest_.entries) {
            if (entry.kind != ManifestEntryKind::file)
                continue;
            if (entry.size > kUnpackedLimit - total)
                return UpdateError::make(UpdateErrorCode::archiveMalformed,
                                         "its manifest lists more than the " +
                                             megabytes(kUnpackedLimit) + " an update may hold");
            total += entry.size;
        }
        const fs::path staging = destination_.parent_path();
        const auto free = freeSpace_ ? freeSpace_(staging) : freeSpaceUnder(staging);
        if (free && (*free < unpackFreeSpaceMargin || total > *free - unpackFreeSpaceMargin))
            return UpdateError::make(UpdateErrorCode::installFailed,
                                     "it needs " + megabytes(total) + " on the disk and " +
                                         megabytes(unpackFreeSpaceMargin) +
                                         " left to spare, but the disk has " +
                                         std::to_string(*free / 1'000'000) + " MB free");
        return std::nullopt;
    }

    std::optional<UpdateError> unsafe(const std::string& path, const std::string& why) const {
        // The entry's name keeps its own spelling: it never starts the sentence.
        return UpdateError::make(UpdateErrorCode::archiveUnsafeEntry,
                                 "the entry " + path + " " + why);
    }
    std::optional<UpdateError> mismatch(const std::string& path, const std::string& why) const {
        return UpdateError::make(UpdateErrorCode::manifestMismatch, "the file " + path + " " + why);
    }

    std::optional<UpdateError> unpackEntry(ArchiveReader& reader, const ArchiveHeader& header) {
        const std::string path = stringField(header, "PAT");
        const auto type = numberField(header, "TYP");
        if (path.empty() || !type)
            return UpdateError::make(UpdateErrorCode::archiveMalformed,
                                     "an entry without a path or a type");
        if (path.front() == '/')
            return unsafe(path, "is an absolute path");
        if (!isSafeRelativePath(path))
            return unsafe(path, "is not a path inside the tree");
        if (*type != static_cast<std::uint8_t>(kFileType) &&
            *type != static_cast<std::uint8_t>(kDirectoryType) &&
            *type != static_cast<std::uint8_t>(kLinkType))
            return unsafe(path, "is a device, a fifo or another special entry");
        // Nothing is ever written through a link the archive made.
        for (std::string prefix = path; prefix.find('/') != std::string::npos;) {
            prefix.resize(prefix.rfind('/'));
            if (links_.contains(prefix))
                return unsafe(path, "lies behind a link");
        }
        if (seen_.contains(path))
            return UpdateError::make(UpdateErrorCode::archiveMalformed, path + " appears twice");
        const auto slash = path.rfind('/');
        if (slash != std::string::npos && !folders_.contains(path.substr(0, slash)))
            return UpdateError::make(UpdateErrorCode::archiveMalformed,
                                     path + " comes before its folder");
        seen_.insert(path);
        const ManifestEntry* entry = manifest_.find(path);
        const fs::path target = destination_ / path;
        if (*type == static_cast<std::uint8_t>(kLinkType)) {
            const std::string linkTarget = stringField(header, "LNK");
            if (!linkStaysInsideTree(path, linkTarget))
                return unsafe(path, "is a link that points outside the tree");
            if (entry == nullptr || entry->kind != ManifestEntryKind::link ||
                entry->linkTarget != linkTarget)
                return mismatch(path, "differs from the manifest");
            if (::symlink(linkTarget.c_str(), target.c_str()) != 0)
                return placeFailed(path);
            links_.insert(path);
            return std::nullopt;
        }
        const std::uint32_t mode =
            static_cast<std::uint32_t>(numberField(header, "MOD").value_or(0));
        if (*type == static_cast<std::uint8_t>(kDirectoryType)) {
            if (entry == nullptr || entry->kind != ManifestEntryKind::directory ||
                entry->mode != (mode & 0777))
                return mismatch(path, "differs from the manifest");
            // Written to first; its own mode comes last.
            if (::mkdir(target.c_str(), 0700) != 0)
                return placeFailed(path);
            folders_.insert(path);
            return std::nullopt;
        }
        if (entry == nullptr || entry->kind != ManifestEntryKind::file ||
            entry->mode != (mode & 0777))
            return mismatch(path, "differs from the manifest");
        const auto size = blobSize(header, "DAT");
        if (!size || *size != entry->size)
            return mismatch(path, "has another size than the manifest says");
        // Through one bounded buffer to the disk, the digest taken on the way; a file whose
        // bytes differ is refused once it is whole, and goes with the rest of the tree.
        NewFile file(target);
        if (!file.opened())
            return placeFailed(path);
        Sha256Stream digest;
        bool written = true;
        reader.readBlobInPieces("DAT", piece(), [&](std::span<const std::uint8_t> bytes) {
            digest.add(bytes);
            written = written && file.write(bytes);
        });
        if (!written)
            return placeFailed(path);
        if (digestHex(digest.finish()) != entry->sha256)
            return mismatch(path, "differs from the manifest");
        if (!file.finish(entry->mode))
            return placeFailed(path);
        return std::nullopt;
    }

    // The one buffer every file goes through.
    std::span<std::uint8_t> piece() {
        if (piece_.empty())
            piece_.resize(kPieceSize);
        return piece_;
    }

    // Copies the running version's file into the tree through the buffer, checking its size and
    // digest against the manifest's.
    std::optional<UpdateError> copyFromRunningVersion(const ManifestEntry& entry) {
        const auto differs = [&] {
            return mismatch(entry.path, "in the running version differs from the manifest");
        };
        const int source = ::open((*running_ / entry.path).c_str(),
                                  O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (source < 0)
            return differs();
        struct Closing {
            int descriptor;
            ~Closing() { ::close(descriptor); }
        } closing{source};
        struct stat facts {};
        if (::fstat(source, &facts) != 0 || !S_ISREG(facts.st_mode) ||
            static_cast<std::uint64_t>(facts.st_size) != entry.size)
            return differs();
        NewFile file(destination_ / entry.path);
        if (!file.opened())
            return placeFailed(entry.path);
        Sha256Stream digest;
        const auto buffer = piece();
        std::uint64_t copied = 0;
        for (;;) {
            const ssize_t count = ::read(source, buffer.data(), buffer.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return differs();
            if (count == 0)
                break;
            const auto bytes = buffer.first(static_cast<std::size_t>(count));
            copied += bytes.size();
            if (copied > entry.size)
                return differs();
            digest.add(bytes);
            if (!file.write(bytes))
                return placeFailed(entry.path);
        }
        if (copied != entry.size || digestHex(digest.finish()) != entry.sha256)
            return differs();
        if (!file.finish(entry.mode))
            return placeFailed(entry.path);
        return std::nullopt;
    }

    std::optional<UpdateError> placeFailed(const std::string& path) const {
        return UpdateError::make(UpdateErrorCode::installFailed,
                                 "cannot write " + path + ": " + std::strerror(errno));
    }

    // A delta's files that did not change come from the running version, each checked against
    // the new manifest as if it had arrived in the archive.
    std::optional<UpdateError> fillFromRunningVersion() {
        for (const ManifestEntry& entry : manifest_.entries) {
            if (seen_.contains(entry.path))
                continue;
            if (!delta_ || entry.kind != ManifestEntryKind::file)
                return mismatch(entry.path, "is missing from the archive");
            if (auto error = copyFromRunningVersion(entry))
                return error;
        }
        return std::nullopt;
    }

    std::optional<UpdateError> finish() {
        // The new version keeps its manifest, for the next delta and for checks.
        if (!writeNewFile(destination_ / manifestFileName, manifestBytes_, 0644))
            return placeFailed(std::string(manifestFileName));
        // Folders' own modes last, deepest first, so a read-only folder was still written to.
        for (auto entry = manifest_.entries.rbegin(); entry != manifest_.entries.rend(); ++entry) {
            if (entry->kind == ManifestEntryKind::directory &&
                ::chmod((destination_ / entry->path).c_str(), entry->mode) != 0)
                return placeFailed(entry->path);
        }
        if (::chmod(destination_.c_str(), 0755) != 0)
            return placeFailed(destination_.string());
        return checkTreeAgainstManifest(destination_, manifest_);
    }

public:
    bool made() const { return made_; }

private:
    fs::path destination_;
    std::string expected_;
    std::optional<fs::path> running_;
    const FreeSpaceQuery& freeSpace_;
    std::vector<std::uint8_t> manifestBytes_;
    UpdateManifest manifest_;
    bool delta_ = false;
    bool made_ = false;
    std::set<std::string> seen_;
    std::set<std::string> links_;
    std::set<std::string> folders_;
    std::vector<std::uint8_t> piece_;
};

} // namespace

std::variant<PackedArchive, UpdateError> packTree(const fs::path& tree, ArchiveStorage storage) {
    auto manifest = manifestOfTree(tree, UpdateErrorCode::packFailed);
    if (auto* error = std::get_if<UpdateError>(&manifest))
        return *error;
    return pack(tree, std::get<UpdateManifest>(manifest), nullptr, storage);
}

std::variant<PackedArchive, UpdateError> packDelta(const fs::path& oldTree, const fs::path& newTree,
                                                   ArchiveStorage storage) {
    auto before = manifestOfTree(oldTree, UpdateErrorCode::packFailed);
    if (auto* error = std::get_if<UpdateError>(&before))
        return *error;
    auto after = manifestOfTree(newTree, UpdateErrorCode::packFailed);
    if (auto* error = std::get_if<UpdateError>(&after))
        return *error;
    const UpdateManifest& old = std::get<UpdateManifest>(before);
    return pack(newTree, std::get<UpdateManifest>(after), &old, storage);
}

std::optional<std::uint64_t> freeSpaceUnder(const fs::path& folder) {
    struct statvfs facts {};
    if (::statvfs(folder.c_str(), &facts) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(facts.f_bavail) * facts.f_frsize;
}

std::variant<Ed25519PublicKey, UpdateError>
verifyArchive(std::span<const std::uint8_t> bytes, const UpdateArchiveRef& reference,
              std::span<const Ed25519PublicKey> trustedKeys) {
    if (bytes.size() != reference.length)
        return UpdateError::make(UpdateErrorCode::archiveNotVerified,
                                 "its length is not the one the feed gives");
    if (sha256Hex(bytes) != reference.sha256 || plantedFault("update-archive-digest-misread"))
        return UpdateError::make(UpdateErrorCode::archiveNotVerified,
                                 "its SHA-256 digest is not the one the feed gives");
    if (plantedFault("update-archive-signature-unchecked") && !trustedKeys.empty())
        return trustedKeys.front();
    const auto signature = base64Decode(reference.signature);
    if (signature) {
        for (const Ed25519PublicKey& key : trustedKeys) {
            if (ed25519Verify(key, bytes, *signature))
                return key;
        }
    }
    return UpdateError::make(UpdateErrorCode::archiveNotVerified,
                             "its signature does not verify under a key this copy trusts");
}

std::optional<UpdateError> unpackArchive(std::span<const std::uint8_t> bytes,
                                         const fs::path& destination,
                                         std::string_view expectedManifestSha256,
                                         const std::optional<fs::path>& runningVersionDir,
                                         const FreeSpaceQuery& freeSpace) {
    std::error_code error;
    if (fs::symlink_status(destination, error).type() != fs::file_type::not_found)
        return UpdateError::make(UpdateErrorCode::installFailed,
                                 destination.string() + " exists already");
    // Whatever goes wrong inside (memory, the file system, a reader's own fault) ends here as a
    // refusal, and the tree begun goes with it.
    Unpacker unpacker(destination, expectedManifestSha256, runningVersionDir, freeSpace);
    std::optional<UpdateError> failure;
    try {
        failure = unpacker.run(bytes);
    } catch (const std::bad_alloc&) {
        failure = UpdateError::make(UpdateErrorCode::archiveMalformed,
                                    "unpacking it needed more memory than there is");
    } catch (const std::exception& caught) {
        failure = UpdateError::make(UpdateErrorCode::installFailed,
                                    std::string("unpacking it failed: ") + caught.what());
    } catch (...) {
        failure = UpdateError::make(UpdateErrorCode::installFailed, "unpacking it failed");
    }
    if (failure && unpacker.made()) {
        try {
            removeWholeTree(destination);
        } catch (...) {
            // What is left lies inside the staging folder, which goes with its cycle.
        }
    }
    return failure;
}

} // namespace vorlane::platform::update
