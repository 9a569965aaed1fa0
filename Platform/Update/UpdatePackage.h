// Update archives: a version tree packed into our archive format (block-compressed), either whole
// or as a file-level delta from an older tree, and the unpacking that turns a downloaded archive
// into a checked tree in a staging folder.
//
// An archive's entries, in order: "manifest.json" (the new tree's manifest, whole), then one entry
// per folder, link and file of the tree (PAT path, TYP 'D', 'L' or 'F', MOD mode, LNK a link's
// target, DAT a file's bytes). A delta carries DLT (a flag) in its manifest entry and only the
// files that are new or changed; every other file of the manifest comes from the running
// version's folder.
#pragma once

#include "Platform/Crypto/Ed25519.h"
#include "Platform/Update/UpdateError.h"
#include "Platform/Update/UpdateFeed.h"
#include "Platform/Update/UpdateManifest.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vorlane::platform::update {

struct PackedArchive {
    std::vector<std::uint8_t> bytes;
    std::string manifestBytes;  // the manifest.json the archive holds
    std::string manifestSha256; // its digest, as the feed item names it
};

// Archives are block-compressed; stored ones (the archive format without the compressed stream
// around it, which unpacking reads as well) cost no time to make, for large trees in tests.
enum class ArchiveStorage { compressed, stored };

// The archive of the whole tree at `tree` (its manifest.json, if any, is written afresh).
std::variant<PackedArchive, UpdateError>
packTree(const std::filesystem::path& tree, ArchiveStorage storage = ArchiveStorage::compressed);

// The delta that turns `oldTree` into `newTree`: the new manifest whole and the data of the
// files that are new or whose bytes changed (a file whose mode alone changed is taken from the
// running version and given the new mode).
std::variant<PackedArchive, UpdateError>
packDelta(const std::filesystem::path& oldTree, const std::filesystem::path& newTree,
          ArchiveStorage storage = ArchiveStorage::compressed);

// Checks a downloaded archive before anything of it is read: its length and SHA-256 against
// the feed's, then its Ed25519 signature (the reference's Base64) under each trusted key. The
// key that verified it, or 3001 (the detail says which check failed).
std::variant<Ed25519PublicKey, UpdateError>
verifyArchive(std::span<const std::uint8_t> bytes, const UpdateArchiveRef& reference,
              std::span<const Ed25519PublicKey> trustedKeys);

// What the disk under a folder has free for this user, in bytes; none when it cannot tell.
using FreeSpaceQuery = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;

// The file system's own answer to that question.
std::optional<std::uint64_t> freeSpaceUnder(const std::filesystem::path& folder);

// The most an archive may take, downloaded or unpacked: far above any release, far below what
// would exhaust a user's disk before the checks refuse it. A feed item declaring more is refused
// before anything of it is fetched.
inline constexpr std::uint64_t archiveByteLimit = std::uint64_t{8} << 30;

// What an unpacked tree leaves free on its disk at the least, for its folders and whatever else
// the user writes meanwhile.
inline constexpr std::uint64_t unpackFreeSpaceMargin = std::uint64_t{64} << 20;

// Unpacks `bytes` into `destination`, a folder that must not exist yet inside a staging folder.
// 2012 for an archive that is not ours; 2013 for an absolute path, a ".." part, a device, a fifo
// or a link leaving the tree; 2014 when the manifest's digest is not `expectedManifestSha256`
// or an entry differs from the manifest; 2015 before anything is written when the tree the
// manifest lists would leave less than the margin free under the staging folder (`freeSpace`
// asks about it; none: the file system's own answer). A delta takes its unchanged files from
// `runningVersionDir` (required for one) and checks them too. Nothing is written outside
// `destination`; on failure `destination` is removed again.
std::optional<UpdateError>
unpackArchive(std::span<const std::uint8_t> bytes, const std::filesystem::path& destination,
              std::string_view expectedManifestSha256,
              const std::optional<std::filesystem::path>& runningVersionDir = std::nullopt,
              const FreeSpaceQuery& freeSpace = {});

} // namespace vorlane::platform::update
