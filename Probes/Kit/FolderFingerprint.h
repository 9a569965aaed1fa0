// What a folder holds, as a probe compares it before and after a run that promised not to touch
// it: every regular file under it by its path inside the folder, its size and the digest of its
// bytes. Existence alone would miss a version rewritten, added or removed in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

struct FingerprintEntry {
    // Relative to the folder, with "/" between levels.
    std::string path;
    std::uintmax_t size = 0;
    // Lower-case hexadecimal digest of the bytes; empty for a file that could not be read.
    std::string digest;

    bool operator==(const FingerprintEntry&) const = default;
};

struct FolderFingerprint {
    // False when the folder did not exist (or is not a folder): an absent folder that stays
    // absent is untouched, one that appears is not.
    bool present = false;
    // Sorted by path.
    std::vector<FingerprintEntry> entries;

    bool operator==(const FolderFingerprint&) const = default;

    static FolderFingerprint take(const std::filesystem::path& folder);
};

// The first difference between two fingerprints, as a detail ("added=…", "removed=…",
// "changed=…", "appeared", "vanished"); absent when they are equal.
std::optional<std::string> fingerprintDifference(const FolderFingerprint& before,
                                                 const FolderFingerprint& after);

} // namespace vorlane::probes
