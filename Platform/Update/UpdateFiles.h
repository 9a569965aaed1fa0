// Small file helpers the update units share: whole-file reads that never follow a link or wait
// on a pipe, and lstat-based questions about a path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform::update {

// The bytes of a regular file (not following a final link); none for anything else or on a
// read error.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& file);

// The owner of the path itself (not following a final link); none when it cannot be looked at.
std::optional<unsigned> ownerOf(const std::filesystem::path& path);

// True for a folder that is no link.
bool isRealDirectory(const std::filesystem::path& path);

// Removes a file, a link or a folder with everything in it, opening up folders left read-only
// first; links inside are removed, never followed.
void removeWholeTree(const std::filesystem::path& path);

} // namespace vorlane::platform::update
