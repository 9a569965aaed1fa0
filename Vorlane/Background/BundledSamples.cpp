// The shipped samples folder, found from the running program's place.
#include "Vorlane/Background/BundledSamples.h"

#include "Platform/Storage/SupportDirectory.h"

#include <system_error>
#include <vector>

// The build names the installed folder; a build that installs nowhere looks only beside the
// program.
#ifndef VORLANE_INSTALLED_SAMPLES_FOLDER
#define VORLANE_INSTALLED_SAMPLES_FOLDER ""
#endif

namespace vorlane::BundledSamples {

std::optional<std::filesystem::path>
folderFor(const std::optional<std::filesystem::path>& programFolder,
          const std::filesystem::path& installedFolder) {
    std::vector<std::filesystem::path> candidates;
    if (programFolder && !programFolder->empty()) {
        candidates.push_back(*programFolder / folderName);
        candidates.push_back(
            (*programFolder / ".." / "share" / dataFolderName / folderName).lexically_normal());
    }
    if (!installedFolder.empty()) {
        candidates.push_back(installedFolder);
    }
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::filesystem::path installedFolder() {
    return VORLANE_INSTALLED_SAMPLES_FOLDER;
}

std::optional<std::filesystem::path> folder() {
    return folderFor(platform::runningProgramFolder(), installedFolder());
}

} // namespace vorlane::BundledSamples
