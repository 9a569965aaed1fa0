// The index rebuild over a damaged retained version: a file in the History folder with a
// retained version's name but content that is no preset envelope lies beside a real version,
// and the rebuilt index must list the real one and leave the damaged one out. The rebuild logs
// what it drops; this check judges only the index it answers.
#pragma once

#include "Hosting/History/StoredDate.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view historyDamagedLogVariable = "VORLANE_PROBE_HISTORY_DAMAGED_LOG";
// The damaged file's content.
inline constexpr std::string_view damagedSnapshotText = "not a preset envelope";
// The sequence field of the damaged file's name.
inline constexpr std::uint64_t damagedSnapshotSequence = 999997;

// How the run ends: its last line and its exit status.
struct DamagedRebuildVerdict {
    std::string line;
    int status = 1;

    bool operator==(const DamagedRebuildVerdict&) const = default;
};

// The verdict on a rebuilt index of `entryCount` entries whose first entry, when there is one,
// has the file name `firstFilename`: exactly one entry, and not the damaged file.
DamagedRebuildVerdict judgeDamagedRebuild(std::size_t entryCount,
                                          const std::optional<std::string>& firstFilename,
                                          std::string_view damagedFilename);

// What one run stages: its History folder (a private one), the moments of the real version
// and of the damaged file's name, and the id the damaged name starts from.
struct DamagedRebuildStaging {
    std::filesystem::path historyFolder;
    StoredDate mintedAt;
    StoredDate damagedAt;
    std::string damagedId;
};

// Points the history store at the staging's folder (and leaves it there), mints the real
// version, writes the damaged file beside it, rebuilds the index and ends through `report` with
// the verdict's line and status. Every failure to stage ends the run with its own line.
void runDamagedRebuild(ProbeReport& report, const DamagedRebuildStaging& staging);

void runHistoryDamagedSnapshotLogProbe(const ProbeRun& run);

} // namespace vorlane::probes
