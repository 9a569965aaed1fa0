// Probe evidence folders and files.
#include "Probes/Kit/ProbeEvidence.h"

#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Kit/ProbeStoreIsolation.h"
#include "Probes/Kit/ProbeStores.h"
#include "Probes/Support/ProbeText.h"

#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

ProbeEvidenceFolder probeEvidenceFolder(const ProbeLaunch& launch, std::string_view variable,
                                        std::string_view prefix) {
    ProbeEvidenceFolder result;
    if (auto named = launch.variable(variable)) {
        const fs::path folder(*named);
        if (named->empty() || !folder.is_absolute()) {
            result.refusal = escapeProbeText(variable) + " is \"" + escapeProbeText(*named) +
                             "\", which is not an absolute folder";
            return result;
        }
        try {
            platform::ensureDirectory(folder);
            result.folder = folder;
        } catch (const std::exception& error) {
            result.refusal = escapeProbeText(error.what());
        }
        return result;
    }
    auto made = makeProbeScratch(std::string(prefix) + "-");
    result.folder = std::move(made.folder);
    result.refusal = std::move(made.failure);
    return result;
}

ProbeEvidenceFolder probeEvidenceFolder(const ProbeLaunch& launch, std::string_view variable,
                                        std::string_view prefix,
                                        const std::vector<fs::path>& guarded) {
    if (auto named = launch.variable(variable); named && !named->empty()) {
        const fs::path folder(*named);
        if (folder.is_absolute()) {
            if (auto refusal = guardedFolderRefusal(folder, guarded)) {
                ProbeEvidenceFolder result;
                result.refusal = escapeProbeText(variable) + " is \"" + escapeProbeText(*named) +
                                 "\", which " + *refusal;
                return result;
            }
        }
    }
    return probeEvidenceFolder(launch, variable, prefix);
}

std::optional<std::string> guardedFolderRefusal(const fs::path& folder,
                                                const std::vector<fs::path>& guarded) {
    for (const auto& location : guarded) {
        if (location.empty()) {
            continue;
        }
        if (pathIsWithin(folder, location) || pathIsWithin(location, folder)) {
            return "is, holds or lies inside \"" + escapeProbeText(location.string()) +
                   "\", where stored files live";
        }
    }
    return std::nullopt;
}

std::vector<fs::path> storeGuardedLocations() {
    std::vector<fs::path> guarded;
    for (const auto& row : programStoreRows()) {
        if (auto before = storeLocationBeforeIsolation(row.entryName)) {
            guarded.push_back(*before);
        }
        if (row.location) {
            guarded.push_back(row.location());
        }
    }
    guarded.push_back(SupportDirectory::url());
    return guarded;
}

ProbeEvidenceFolder probeImageFolder(const ProbeLaunch& launch, std::string_view prefix) {
    return probeEvidenceFolder(launch, "VORLANE_PROBE_IMAGE_DIR", prefix, storeGuardedLocations());
}

namespace {

std::string namedFolderText(std::string_view variable, std::string_view named) {
    return escapeProbeText(variable) + " is \"" + escapeProbeText(named) + "\"";
}

} // namespace

std::optional<std::string> relativeEvidenceFolderRefusal(const ProbeLaunch& launch,
                                                         std::string_view variable) {
    const auto named = launch.variable(variable);
    if (!named || (!named->empty() && fs::path(*named).is_absolute())) {
        return std::nullopt;
    }
    return namedFolderText(variable, *named) + ", which is not an absolute folder";
}

std::optional<std::string> namedEvidenceFolderRefusal(const ProbeLaunch& launch,
                                                      std::string_view variable) {
    if (auto refusal = relativeEvidenceFolderRefusal(launch, variable)) {
        return refusal;
    }
    const auto named = launch.variable(variable);
    if (!named) {
        return std::nullopt;
    }
    std::error_code error;
    if (!fs::is_directory(fs::path(*named), error)) {
        return namedFolderText(variable, *named) + ", which is not an existing folder";
    }
    return std::nullopt;
}

std::optional<fs::path> writeProbeEvidence(const fs::path& folder, std::string_view name,
                                           std::span<const std::uint8_t> bytes) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        return std::nullopt;
    }
    const fs::path file = folder / fs::path(std::string(name));
    try {
        platform::writeFileAtomically(file, bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return file;
}

} // namespace vorlane::probes
