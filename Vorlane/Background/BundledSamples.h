// Where the media shipped with the program lives: a "Samples" folder beside the executable in
// the build tree, or the program's data folder once installed.
#pragma once

#include <filesystem>
#include <optional>

namespace vorlane::BundledSamples {

// The name of the shipped folder, and of the program's folder under the data folder.
inline constexpr const char* folderName = "Samples";
inline constexpr const char* dataFolderName = "vorlane";

// The first of these that is a folder: "Samples" beside the program (the build tree), then
// "../share/vorlane/Samples" from it (an installed program, wherever its prefix was moved),
// then `installedFolder` (the data folder of the prefix the build was configured to install
// into). None when none is a folder.
std::optional<std::filesystem::path>
folderFor(const std::optional<std::filesystem::path>& programFolder,
          const std::filesystem::path& installedFolder);

// The same lookup for the running program and the prefix this build installs into.
std::optional<std::filesystem::path> folder();

// The samples folder this build installs into.
std::filesystem::path installedFolder();

} // namespace vorlane::BundledSamples
