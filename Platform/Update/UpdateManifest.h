// manifest.json: every entry of a version tree (its files, links and folders) with what each must
// be, so an unpacked or copied tree can be checked entry by entry before it is installed. The
// signed feed item names the digest of the manifest's exact bytes; the manifest names the digest
// of every file.
#pragma once

#include "Platform/Update/UpdateError.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane::platform::update {

// The manifest's own name at the top of a version tree; it never lists itself.
inline constexpr std::string_view manifestFileName = "manifest.json";

enum class ManifestEntryKind { file, link, directory };

struct ManifestEntry {
    std::string path; // relative, '/'-separated, no "." or ".." parts
    ManifestEntryKind kind = ManifestEntryKind::file;
    std::uint32_t mode = 0; // the permission bits (07777); 0 for a link
    std::uint64_t size = 0; // a file's length; 0 otherwise
    std::string sha256;     // a file's digest, lower-case hex; empty otherwise
    std::string linkTarget; // a link's target as stored; empty otherwise

    bool operator==(const ManifestEntry&) const = default;
};

struct UpdateManifest {
    int formatVersion = 1;
    std::vector<ManifestEntry> entries; // sorted by path, each path once

    const ManifestEntry* find(std::string_view path) const;
    bool operator==(const UpdateManifest&) const = default;
};

// True for a relative path of plain names: not empty, no leading '/', no empty, "." or ".."
// part, no NUL.
bool isSafeRelativePath(std::string_view path);

// True when a link at `linkPath` (relative to the tree's top) with `target` resolves, as the
// kernel would resolve it lexically, to a place inside the tree. Absolute targets never do.
bool linkStaysInsideTree(std::string_view linkPath, std::string_view target);

// The manifest of the tree on disk at `root`, manifest.json at its top left out. 2013 for an
// entry the manifest cannot describe (a device, a fifo, a socket, a link leaving the tree);
// `unreadable` (2015, the install failing, unless the caller says what it was doing) when the
// tree cannot be read.
std::variant<UpdateManifest, UpdateError>
manifestOfTree(const std::filesystem::path& root,
               UpdateErrorCode unreadable = UpdateErrorCode::installFailed);

// The manifest's canonical bytes (sorted, one form for one manifest).
std::string writeManifest(const UpdateManifest& manifest);

// Reads manifest.json's bytes; 2012 for bytes that are not one (an unsafe or repeated path, an
// unknown kind, a missing or mistyped member).
std::variant<UpdateManifest, UpdateError> readManifest(std::span<const std::uint8_t> bytes);

// The digest the feed names: SHA-256 of the manifest's exact bytes, lower-case hex.
std::string manifestDigest(std::span<const std::uint8_t> manifestBytes);

// Checks the tree at `root` against `manifest`: every listed entry present with its kind, mode,
// size, digest or target, and nothing else in the tree but manifest.json. 2014 naming the first
// entry that differs.
std::optional<UpdateError> checkTreeAgainstManifest(const std::filesystem::path& root,
                                                    const UpdateManifest& manifest);

} // namespace vorlane::platform::update
