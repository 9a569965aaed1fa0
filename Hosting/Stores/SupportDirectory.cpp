// The support folder: the user's data folder, with a folder per linked worktree for
// development builds.
#include "Hosting/Stores/SupportDirectory.h"

#include "Platform/Storage/SupportDirectory.h"

#include <mutex>
#include <system_error>

namespace vorlane {

namespace {

// Stores ask from worker threads too.
std::mutex overrideLock;
// Use the returned reference only while holding overrideLock, as both callers do; the lock does
// not happen in here.
std::optional<std::filesystem::path>& overrideURL() {
    static std::optional<std::filesystem::path> url;
    return url;
}

} // namespace

std::filesystem::path SupportDirectory::url() {
    // Works on a copy taken under the lock, so another thread may change the override meanwhile.
    if (auto override = testOverrideURL()) {
        return *override;
    }
    return urlFor(osOwnedSiblingApplicationSupportBase(), platform::runningProgramFolder());
}

std::optional<std::filesystem::path> SupportDirectory::testOverrideURL() {
    const std::lock_guard lock(overrideLock);
    return overrideURL();
}

void SupportDirectory::setTestOverrideURL(std::optional<std::filesystem::path> url) {
    const std::lock_guard lock(overrideLock);
    overrideURL() = std::move(url);
}

std::filesystem::path SupportDirectory::osOwnedSiblingApplicationSupportBase() {
    return platform::dataHomeDirectory();
}

std::filesystem::path
SupportDirectory::urlFor(const std::filesystem::path& base,
                         const std::optional<std::filesystem::path>& programFolder) {
    if (programFolder) {
        if (auto root = worktreeRoot(*programFolder)) {
            // With a ".git" file in "/src/bar-fix", a program running from "/src/bar-fix/build"
            // gets "Vorlane-Worktrees/bar-fix" under the base.
            return base / "Vorlane-Worktrees" / root->filename();
        }
    }
    return base / "Vorlane";
}

std::optional<std::filesystem::path>
SupportDirectory::worktreeRoot(const std::filesystem::path& start) {
    std::filesystem::path folder = start.lexically_normal();
    // A trailing separator would leave an empty last component.
    if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path()) {
        folder = folder.parent_path();
    }
    for (int examined = 0; examined < worktreeSearchDepth; ++examined) {
        std::error_code error;
        const std::filesystem::path entry = folder / ".git";
        // symlink_status does not follow links, so a ".git" link counts as an entry even when its
        // target is gone.
        if (std::filesystem::exists(std::filesystem::symlink_status(entry, error))) {
            // A link to a folder counts as the folder it names.
            if (std::filesystem::is_directory(std::filesystem::status(entry, error))) {
                return std::nullopt;
            }
            return folder;
        }
        const std::filesystem::path parent = folder.parent_path();
        // The root is its own parent, so this ends the climb there when fewer than
        // worktreeSearchDepth folders lie above the start.
        if (parent == folder) {
            return std::nullopt;
        }
        folder = parent;
    }
    return std::nullopt;
}

} // namespace vorlane
