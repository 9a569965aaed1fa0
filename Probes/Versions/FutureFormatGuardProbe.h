// Files a newer build wrote: a configuration and a bar-state file whose format version is one
// above the highest this build reads are refused by version, and stay byte for byte as they were
// while bars over them show, take a setting change and a gesture in memory, persist, quit and
// start again; the asset store's folder is left as it was.
#pragma once

#include "Probes/Kit/FolderFingerprint.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
struct StoreDamage;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view futureFormatGuardVariable = "VORLANE_PROBE_DOWNGRADE_GUARD";
inline constexpr std::string_view futureFormatGuardTag = "DOWNGRADE-GUARD";
// One above the highest format version this build reads.
inline constexpr std::int64_t futureFormatVersion = 8;

using FileBytes = std::optional<std::vector<std::uint8_t>>;

// The bytes of a JSON object with its top-level "formatVersion" set to `version`, every other
// key as it was.
struct BumpedFormat {
    enum class Failure { notAnObject, notSerialized };
    std::optional<std::vector<std::uint8_t>> bytes;
    std::optional<Failure> failure;
};
BumpedFormat withFormatVersion(const std::vector<std::uint8_t>& json, std::int64_t version);

// Whether a file still holds the bytes kept for it. A file whose kept bytes are absent (the
// write or its read-back failed) cannot show survival either way.
enum class Survival { unchanged, changed, unmeasurable };
Survival survival(const FileBytes& kept, const FileBytes& now);
// "bytes=" and the file's length now, or "bytes=gone".
std::string byteCountDetail(const FileBytes& now);

// The refusal of the first "bar-config" report: whether it names the build rather than the
// file's shape, and its text ("no report" without one).
struct RefusalReading {
    bool namesTheBuild = false;
    std::string detail;
};
RefusalReading configurationRefusal(const std::vector<StoreDamage>& reports);

// The asset folder before and after: equal fingerprints, and "before=<n> after=<m>" with the
// first difference after it.
struct AssetFolderReading {
    bool untouched = false;
    std::string detail;
};
AssetFolderReading assetFolderReading(const FolderFingerprint& before,
                                      const FolderFingerprint& after);

void runFutureFormatGuardProbe(const ProbeRun& run);

} // namespace vorlane::probes
