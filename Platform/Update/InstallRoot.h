// The per-user install root's changes: private staging folders, the install of a checked tree
// beside the running version, the atomic switch of `current`, and the pruning of old versions.
// Every change is a rename or the removal of a folder the updater made; the running version's
// folder is never written.
#pragma once

#include "Platform/Update/UpdateError.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane::platform::update {

// Whether `root` may be changed by an updater running as `effectiveUserId`: 2005 as root, 2004
// for a root owned by root or one without a versions folder.
std::optional<UpdateError> checkInstallRoot(const std::filesystem::path& root,
                                            unsigned effectiveUserId);

// A fresh private folder <root>/staging-XXXXXX (0700, made by mkdtemp). 2015 when none can be
// made.
std::variant<std::filesystem::path, UpdateError>
makeStagingFolder(const std::filesystem::path& root);

// Removes a staging folder and everything in it; nothing outside the root's staging folders is
// ever removed.
void discardStaging(const std::filesystem::path& root, const std::filesystem::path& staging);

struct InstallRequest {
    std::filesystem::path root;
    std::filesystem::path stagedTree; // a checked tree inside one of the root's staging folders
    std::string version;              // the new folder's name under versions/
    std::filesystem::path runningVersionDir;
    std::size_t keptVersions = 3;
    unsigned effectiveUserId = 0;
};

// Renames the staged tree to versions/<version> (refusing one that exists), makes `current`
// name it by renaming a new link over the old one, then removes versions beyond the newest
// `keptVersions` (never the running one nor the one `current` names). The new version's folder,
// or 2004/2005 from checkInstallRoot, or 2015.
std::variant<std::filesystem::path, UpdateError> installStagedTree(const InstallRequest& request);

// The version folders under <root>/versions, newest build first (from each one's update.json;
// folders without a readable one last, by name).
std::vector<std::filesystem::path> installedVersions(const std::filesystem::path& root);

// The folder `current` names, when it is a link to a folder of versions/.
std::optional<std::filesystem::path> currentVersionDir(const std::filesystem::path& root);

} // namespace vorlane::platform::update
