// The files a probe writes for itself to drive the bar with (pictures to pick, stored files to
// damage, folders to list).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace vorlane::probes {

// Writes `bytes` (or the text's UTF-8 bytes) to `file` atomically. A failed write is not told of
// here: what landed is measured by whatever reads the file back, and its criteria say so.
void writeProbeFixture(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
void writeProbeFixture(const std::filesystem::path& file, std::string_view text);

} // namespace vorlane::probes
