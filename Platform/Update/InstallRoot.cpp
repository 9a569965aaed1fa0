#include "Platform/Update/InstallRoot.h"

#include "Platform/Update/UpdateFiles.h"
#include "Platform/Update/UpdateInstallation.h"
#include "Platform/Update/UpdateManifest.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vorlane::platform::update {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStagingPrefix = "staging-";

UpdateError failed(const std::string& what) {
    return UpdateError::make(UpdateErrorCode::installFailed, what + ": " + std::strerror(errno));
}

bool isStagingOf(const fs::path& root, const fs::path& staging) {
    const std::string name = staging.filename().string();
    std::error_code error;
    return name.size() > kStagingPrefix.size() && name.starts_with(kStagingPrefix) &&
           isRealDirectory(staging) && fs::equivalent(staging.parent_path(), root, error);
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

// Moves a folder to a name that must not exist yet: the kernel refuses atomically where it
// can, and a plain rename after a look where the file system knows no such refusal.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat status {};
    if (::lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

} // namespace

std::optional<UpdateError> checkInstallRoot(const fs::path& root, unsigned effectiveUserId) {
    if (effectiveUserId == 0)
        return UpdateError::make(UpdateErrorCode::runningAsRoot);
    const fs::path versions = root / "versions";
    if (!isRealDirectory(root) || !isRealDirectory(versions))
        return UpdateError::make(UpdateErrorCode::unsafeInstallRoot,
                                 root.string() + " has no versions folder");
    if (ownerOf(root) == 0u || ownerOf(versions) == 0u)
        return UpdateError::make(UpdateErrorCode::unsafeInstallRoot,
                                 root.string() + " belongs to root");
    return std::nullopt;
}

std::variant<fs::path, UpdateError> makeStagingFolder(const fs::path& root) {
    std::string pattern = (root / (std::string(kStagingPrefix) + "XXXXXX")).string();
    // mkdtemp makes the folder 0700: the download is the user's alone from the first byte.
    if (::mkdtemp(pattern.data()) == nullptr)
        return failed("cannot make a staging folder in " + root.string());
    return fs::path(pattern);
}

void discardStaging(const fs::path& root, const fs::path& staging) {
    if (!isStagingOf(root, staging))
        return;
    removeWholeTree(staging);
}

std::vector<fs::path> installedVersions(const fs::path& root) {
    struct Found {
        fs::path folder;
        std::optional<std::int64_t> build;
    };
    std::vector<Found> found;
    std::error_code error;
    for (fs::directory_iterator entries(root / "versions", error);
         !error && entries != fs::directory_iterator(); entries.increment(error)) {
        if (!isRealDirectory(entries->path()))
            continue;
        Found version{entries->path(), std::nullopt};
        auto configuration = readUpdateConfiguration(entries->path() / "update.json");
        if (const auto* read = std::get_if<UpdateConfiguration>(&configuration))
            version.build = read->build;
        found.push_back(std::move(version));
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.build.has_value() != b.build.has_value())
            return a.build.has_value();
        if (a.build != b.build)
            return *a.build > *b.build;
        return a.folder.filename() < b.folder.filename();
    });
    std::vector<fs::path> folders;
    for (Found& version : found)
        folders.push_back(std::move(version.folder));
    return folders;
}

std::optional<fs::path> currentVersionDir(const fs::path& root) {
    std::error_code error;
    const fs::path target = fs::read_symlink(root / "current", error);
    if (error)
        return std::nullopt;
    const fs::path folder = (target.is_absolute() ? target : root / target).lexically_normal();
    if (folder.parent_path() != (root / "versions").lexically_normal() || !isRealDirectory(folder))
        return std::nullopt;
    return folder;
}

std::variant<fs::path, UpdateError> installStagedTree(const InstallRequest& request) {
    if (auto refusal = checkInstallRoot(request.root, request.effectiveUserId))
        return *refusal;
    if (!isStagingOf(request.root, request.stagedTree.parent_path()) ||
        !isRealDirectory(request.stagedTree))
        return UpdateError::make(UpdateErrorCode::installFailed, request.stagedTree.string() +
                                                                     " is not a staged tree of " +
                                                                     request.root.string());
    if (!isSafeRelativePath(request.version) || request.version.find('/') != std::string::npos)
        return UpdateError::make(UpdateErrorCode::installFailed,
                                 "\"" + request.version + "\" is no version folder's name");
    const fs::path folder = request.root / "versions" / request.version;
    if (renameNoReplace(request.stagedTree, folder) != 0)
        return failed("cannot install " + folder.string());

    // `current` changes in one rename: a reader sees the old link or the new one, never none.
    const fs::path current = request.root / "current";
    const fs::path fresh =
        request.root / (".current-" + std::to_string(::getpid()) + "-" + request.version);
    std::error_code error;
    fs::remove(fresh, error);
    const std::string target = "versions/" + request.version;
    if (::symlink(target.c_str(), fresh.c_str()) != 0 ||
        ::rename(fresh.c_str(), current.c_str()) != 0) {
        UpdateError why = failed("cannot switch " + current.string());
        fs::remove(fresh, error);
        // Nothing half done stays: the new folder goes back where it came from.
        ::rename(folder.c_str(), request.stagedTree.c_str());
        return why;
    }

    // At most `keptVersions` stay: always the new one and the running one, then the newest.
    const std::vector<fs::path> versions = installedVersions(request.root);
    std::vector<fs::path> others;
    std::size_t kept = 0;
    for (const fs::path& version : versions) {
        if (sameFolder(version, folder) || sameFolder(version, request.runningVersionDir))
            ++kept;
        // A folder that is no version we made is left alone.
        else if (std::holds_alternative<UpdateConfiguration>(
                     readUpdateConfiguration(version / "update.json")))
            others.push_back(version);
    }
    for (const fs::path& version : others) {
        if (kept < request.keptVersions)
            ++kept;
        else
            removeWholeTree(version);
    }
    return folder;
}

} // namespace vorlane::platform::update
