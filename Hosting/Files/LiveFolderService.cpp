// Held folders on the live file system.
#include "Hosting/Files/LiveFolderService.h"

#include "Hosting/Files/LiveDocumentService.h"
#include "Platform/Files/DesktopHandlers.h"
#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace vorlane {

namespace {

// Lists a folder's visible entries with their dates and kinds, and opens folders through the
// shared path opener. The service hands the reading function to its listing member together with
// the worker, and each listing request goes through that member. The reader works on an open
// folder descriptor, stops at the limit and then sorts what it has.
platform::WallInstant instantOf(std::int64_t seconds, std::int64_t nanoseconds) {
    const auto since = std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds);
    return platform::WallInstant(
        std::chrono::duration_cast<platform::WallInstant::duration>(since));
}

// A path ending in a slash gives an empty name; one without a slash is returned whole.
std::string lastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Closing the stream also closes the descriptor it was made from.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

std::optional<std::string> contentKindByName(const std::string& name, bool isDirectory) {
    return platform::contentKindByName(name, isDirectory);
}

std::vector<FolderEntryDescriptor> readFolderEntries(const std::string& folder, std::size_t limit) {
    std::vector<FolderEntryDescriptor> result;
    if (limit == 0 || folder.empty()) {
        return result;
    }
    // O_DIRECTORY makes the open fail for anything but a folder, which then lists as empty.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return result;
    }
    // On success the stream takes over the descriptor. On failure it does not, so the descriptor
    // is closed by hand below.
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(folderFd));
    if (!dir) {
        ::close(folderFd);
        return result;
    }
    // The root folder "/" stays as it is, so its entries do not begin with two slashes.
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    // Only accepted entries count towards the limit. They are taken in the order the file system
    // returns them, so a limit below the folder's size does not select the first names
    // alphabetically.
    while (result.size() < limit) {
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            break;
        }
        const std::string name(entry->d_name);
        if (name.empty() || name.front() == '.') {
            continue;
        }
        // Follows a symbolic link: a link is listed with its target's kind, a broken one not.
        struct stat info {};
        // Looking the name up relative to the open folder keeps the listing on that folder even if
        // its path is renamed meanwhile.
        if (::fstatat(::dirfd(dir.get()), name.c_str(), &info, 0) != 0) {
            continue;
        }
        FolderEntryDescriptor descriptor;
        descriptor.path = prefix + name;
        descriptor.isDirectory = S_ISDIR(info.st_mode);
        descriptor.dateModified = instantOf(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
        // Linux keeps no date of addition; the status change time is the nearest, since moving
        // or copying an entry into the folder sets it.
        descriptor.dateAdded = instantOf(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
        struct statx extended {};
        // The call can succeed on a file system that records no creation time, so the returned
        // mask has to be checked as well. Otherwise the date is left unset.
        if (::statx(::dirfd(dir.get()), name.c_str(), 0, STATX_BTIME, &extended) == 0 &&
            (extended.stx_mask & STATX_BTIME) != 0) {
            descriptor.dateCreated =
                instantOf(extended.stx_btime.tv_sec, extended.stx_btime.tv_nsec);
        }
        descriptor.kind = contentKindByName(name, descriptor.isDirectory);
        result.push_back(std::move(descriptor));
    }
    // Names that compare equal keep the order in which they were read.
    std::stable_sort(result.begin(), result.end(),
                     [](const FolderEntryDescriptor& a, const FolderEntryDescriptor& b) {
                         return platform::naturalCompare(lastComponent(a.path),
                                                         lastComponent(b.path)) < 0;
                     });
    return result;
}

LiveFolderService::LiveFolderService(platform::Worker& worker, DesktopOpener& opener)
    : opener_(&opener), listing_(worker, &readFolderEntries) {}

bool LiveFolderService::exists(const std::string& path) const {
    struct stat info {};
    // Unlike the document service, a path that exists but is not a folder answers false.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

platform::Task<bool> LiveFolderService::open(std::string path) {
    return openPath(*opener_, path);
}

platform::Task<std::vector<FolderEntryDescriptor>> LiveFolderService::entries(std::string path,
                                                                              std::size_t limit) {
    return listing_.entries(std::move(path), limit);
}

} // namespace vorlane
