// Where the program keeps its files: the support folder (data) and the configuration folder,
// resolved the XDG way, and a helper that creates a private folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vorlane::platform {

// $XDG_DATA_HOME/Vorlane when XDG_DATA_HOME is set to an absolute path, else
// $HOME/.local/share/Vorlane. A missing or relative HOME falls back to the account's home
// folder from the password database. Throws std::runtime_error when no home folder is known.
std::filesystem::path supportDirectory();

// The user's data folder itself, which other programs share: $XDG_DATA_HOME when it is set to
// an absolute path, else $HOME/.local/share; the home folder is found as for supportDirectory.
std::filesystem::path dataHomeDirectory();
std::filesystem::path dataHomeDirectoryFor(std::optional<std::string_view> xdgDataHome,
                                           std::string_view home);

// The folder that holds the running program's executable (read from /proc/self/exe); absent
// when the system does not tell.
std::optional<std::filesystem::path> runningProgramFolder();

// $XDG_CONFIG_HOME/Vorlane when XDG_CONFIG_HOME is set to an absolute path, else
// $HOME/.config/Vorlane; the home folder is found as for supportDirectory.
std::filesystem::path configDirectory();

// $XDG_CACHE_HOME/Vorlane when XDG_CACHE_HOME is set to an absolute path, else
// $HOME/.cache/Vorlane: what the program can make again and keeps only to save the work.
std::filesystem::path cacheDirectory();

// The same rules over given values instead of the process environment: an absent, empty or
// relative XDG value is ignored. `home` must be absolute (std::invalid_argument otherwise).
std::filesystem::path supportDirectoryFor(std::optional<std::string_view> xdgDataHome,
                                          std::string_view home);
std::filesystem::path configDirectoryFor(std::optional<std::string_view> xdgConfigHome,
                                         std::string_view home);
std::filesystem::path cacheDirectoryFor(std::optional<std::string_view> xdgCacheHome,
                                        std::string_view home);

// Creates the folder, and any missing parent, with mode 0700 (an existing folder keeps its
// mode). Throws std::system_error naming the path when that fails or the path is not a folder.
void ensureDirectory(const std::filesystem::path& path);

} // namespace vorlane::platform
