// Where a probe writes its evidence (images, copies of stored files): the folder its "..._DIR"
// variable names, or a private folder of its own, never a fixed name in the shared temporary
// folder.
#pragma once

#include "Vorlane/Shell/ProbeLaunch.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

struct ProbeEvidenceFolder {
    // Absent when refused or when no folder could be made.
    std::optional<std::filesystem::path> folder;
    // Why the variable's value was refused; empty otherwise.
    std::string refusal;

    // Why there is no folder, as an UNMEASURED line gives it.
    std::string missingReason() const {
        return refusal.empty() ? std::string("no evidence folder could be made") : refusal;
    }
};

// The absolute folder `variable` names, made (mode 0700) when missing; when the variable is
// unset, a new private folder in the temporary folder whose name starts with `prefix`. An empty
// or relative value is refused before anything is made.
ProbeEvidenceFolder probeEvidenceFolder(const ProbeLaunch& launch, std::string_view variable,
                                        std::string_view prefix);

// The same, but a named folder that is, holds or lies inside one of `guarded` is refused before
// anything is made, so evidence can never land among (or replace) stored files a store reads.
ProbeEvidenceFolder probeEvidenceFolder(const ProbeLaunch& launch, std::string_view variable,
                                        std::string_view prefix,
                                        const std::vector<std::filesystem::path>& guarded);

// Why `folder` may not take evidence: it is, holds or lies inside one of `guarded` (the first
// such location is named). Nothing otherwise.
std::optional<std::string> guardedFolderRefusal(const std::filesystem::path& folder,
                                                const std::vector<std::filesystem::path>& guarded);

// The places evidence must keep out of in this process: where every store kept its file or
// folder before the launch's isolation (the user's own places), where each store points now,
// and the support folder in force (in a probe launch, the launch's scratch root).
std::vector<std::filesystem::path> storeGuardedLocations();

// The folder VORLANE_PROBE_IMAGE_DIR names for snapshots of rendered views, guarded by
// storeGuardedLocations(); a private folder starting with `prefix` when it is unset.
ProbeEvidenceFolder probeImageFolder(const ProbeLaunch& launch, std::string_view prefix);

// Why the folder `variable` names may not be written into at all: an empty or relative value
// (which would drop files into the working folder). Nothing when the variable is unset or names
// an absolute path, there or not.
std::optional<std::string> relativeEvidenceFolderRefusal(const ProbeLaunch& launch,
                                                         std::string_view variable);

// Why the folder `variable` names cannot take evidence as it stands: an empty or relative value,
// or one that names no existing folder. Nothing when the variable is unset or names an existing
// absolute folder. A probe whose evidence must go where it is told refuses such a launch before
// it measures anything (status 2): the bar is not at fault for a folder it was never given.
std::optional<std::string> namedEvidenceFolderRefusal(const ProbeLaunch& launch,
                                                      std::string_view variable);

// Writes one evidence file (atomically) into the folder; the file's path only when it was
// written, so an evidence line never names a file whose write failed. A name that is not a plain
// file name (empty, ".", "..", or holding "/" or a NUL) writes nothing.
std::optional<std::filesystem::path> writeProbeEvidence(const std::filesystem::path& folder,
                                                        std::string_view name,
                                                        std::span<const std::uint8_t> bytes);

} // namespace vorlane::probes
