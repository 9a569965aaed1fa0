// The freedesktop trash folders on disk.
#include "Hosting/Files/FreedesktopTrash.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vorlane {

namespace fs = std::filesystem;

namespace {

// Locates freedesktop trash folders and inspects or empties them. The mount table text is split
// into mount points, unwanted mounts are dropped, and each remaining one is probed for the user's
// folders, which join the home trash in one list. The folder paths found this way are what the
// functions further down take to check for items, compute a signature or empty. No state is kept
// between calls, and file system failures come back as empty, false or skipped results rather than
// error codes.
bool isAbsolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

// Turns a backslash and three octal digits back into one byte: "\040" gives 0*64 + 4*8 + 0 = 32, a
// space. The first digit stops at 3, so the largest value is 255 and fits a byte. A backslash
// without three such digits after it is kept as it stands.
std::string decodeMountField(std::string_view field) {
    std::string result;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            result.push_back(static_cast<char>((field[i + 1] - '0') * 64 +
                                               (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            result.push_back(field[i]);
        }
    }
    return result;
}

// Compares the whole type name. "tmpfs" is deliberately not matched here, because whether such a
// mount counts depends on where it is mounted.
bool isPseudoFileSystem(std::string_view type) {
    static constexpr std::string_view pseudo[] = {
        "proc",     "sysfs",     "devpts",      "devtmpfs", "cgroup",     "cgroup2",  "mqueue",
        "debugfs",  "tracefs",   "securityfs",  "pstore",   "bpf",        "autofs",   "fusectl",
        "configfs", "hugetlbfs", "binfmt_misc", "nsfs",     "rpc_pipefs", "efivarfs", "ramfs"};
    return std::find(std::begin(pseudo), std::end(pseudo), type) != std::end(pseudo);
}

// Whether `path` is `top` or lies below it.
bool isAtOrBelow(std::string_view path, std::string_view top) {
    // The character after the prefix must be a slash, so "/run/user" is below "/run" but
    // "/running" is not. It is read only when the path is longer than `top`, and `top` must come
    // without a trailing slash.
    return path.substr(0, top.size()) == top &&
           (path.size() == top.size() || path[top.size()] == '/');
}

// Memory-backed mounts the system keeps for itself: /dev/shm, /run, /run/user/$UID and the like.
// Nobody trashes files there, and watching them for a trash folder would hear every shared
// memory segment and socket any program makes, all day long. Volumes the desktop mounts under
// /run/media keep their own file system type, so they stay.
bool isSystemMemoryMount(std::string_view mountPoint, std::string_view type) {
    if (isAtOrBelow(mountPoint, "/dev") || isAtOrBelow(mountPoint, "/proc") ||
        isAtOrBelow(mountPoint, "/sys")) {
        return true;
    }
    // A tmpfs elsewhere, such as on /tmp, is still listed.
    return type == "tmpfs" && isAtOrBelow(mountPoint, "/run");
}

} // namespace

std::optional<std::string> homeTrashFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty value fails this test as well, since its first character is the terminator, and
    // HOME is tried next.
    if (isAbsolute(dataHome)) {
        return (fs::path(dataHome) / "Trash").string();
    }
    const char* home = std::getenv("HOME");
    if (isAbsolute(home)) {
        return (fs::path(home) / ".local/share/Trash").string();
    }
    return std::nullopt;
}

std::vector<std::string> mountPointsFromTable(std::string_view table) {
    std::vector<std::string> result;
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        // Splitting on white space works because the table escapes spaces inside names, so
        // decoding has to wait until the fields are apart. Lines with fewer than three fields are
        // skipped.
        if (!(fields >> device >> mountPoint >> type) || isPseudoFileSystem(type)) {
            continue;
        }
        auto decoded = decodeMountField(mountPoint);
        if (isSystemMemoryMount(decoded, type)) {
            continue;
        }
        // Several mounts can be stacked on one point; the first keeps its place in the order.
        if (std::find(result.begin(), result.end(), decoded) == result.end()) {
            result.push_back(std::move(decoded));
        }
    }
    return result;
}

std::vector<std::string> volumeTrashFolders(const std::string& top, std::uint32_t uid) {
    std::vector<std::string> result;
    const fs::path root(top);
    struct stat info {};
    const auto shared = root / ".Trash";
    // lstat does not follow links, so a symbolic link named ".Trash" fails the folder test.
    // Without the sticky bit, other users could rename or delete this user's folder inside the
    // shared one.
    if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        (info.st_mode & S_ISVTX) != 0) {
        const auto mine = shared / std::to_string(uid);
        if (::lstat(mine.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid) {
            result.push_back(mine.string());
        }
    }
    const auto own = root / (".Trash-" + std::to_string(uid));
    if (::lstat(own.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid) {
        result.push_back(own.string());
    }
    return result;
}

// An unreadable table reads as empty text and gives no mount points.
std::vector<std::string> currentMountPoints() {
    std::ifstream mounts("/proc/self/mounts");
    const std::string table((std::istreambuf_iterator<char>(mounts)),
                            std::istreambuf_iterator<char>());
    return mountPointsFromTable(table);
}

std::vector<std::string> currentTrashFolders() {
    std::vector<std::string> result;
    // The home trash is listed even when it does not exist yet, unlike the volume folders, which
    // must be on disk.
    if (auto home = homeTrashFolder()) {
        result.push_back(std::move(*home));
    }
    for (const auto& top : currentMountPoints()) {
        for (auto& folder : volumeTrashFolders(top, static_cast<std::uint32_t>(::getuid()))) {
            // The home trash may also turn up as a volume's folder.
            if (std::find(result.begin(), result.end(), folder) == result.end()) {
                result.push_back(std::move(folder));
            }
        }
    }
    return result;
}

// A missing or unreadable "files" folder answers false, as does an error part way before a visible
// name was found.
bool trashFolderHoldsVisibleItems(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator it(fs::path(folder) / "files", error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const auto name = it->path().filename().string();
        if (!name.empty() && name.front() != '.') {
            return true;
        }
    }
    return false;
}

std::string trashFolderSignature(const std::string& folder) {
    const auto files = fs::path(folder) / "files";
    struct stat info {};
    if (::stat(files.c_str(), &info) != 0) {
        return folder + "|missing";
    }
    std::ostringstream out;
    // The folder's own times move when a direct entry comes or goes; a change deeper inside a
    // trashed folder does not show.
    out << folder << '|' << info.st_dev << ':' << info.st_ino << ':' << info.st_mtim.tv_sec << '.'
        << info.st_mtim.tv_nsec << ':' << info.st_ctim.tv_sec << '.' << info.st_ctim.tv_nsec << ':'
        << info.st_nlink;
    return out.str();
}

std::size_t emptyTrashFolder(const std::string& folder) {
    std::size_t removed = 0;
    std::error_code error;
    std::vector<fs::path> entries;
    // The paths are gathered before anything is deleted, because whether a running directory
    // iteration notices removals is unspecified.
    for (fs::directory_iterator it(fs::path(folder) / "files", error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        entries.push_back(it->path());
    }
    // On failure remove_all returns the largest unsigned value, which is above zero, so the error
    // must be tested too.
    for (const auto& entry : entries) {
        std::error_code removeError;
        // remove_all never follows a symbolic link: a trashed link is removed, not its target.
        if (fs::remove_all(entry, removeError) > 0 && !removeError) {
            // A trashed folder counts once, however much it held.
            ++removed;
        }
    }
    error.clear();
    std::vector<fs::path> records;
    for (fs::directory_iterator it(fs::path(folder) / "info", error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        if (it->path().extension() == ".trashinfo") {
            records.push_back(it->path());
        }
    }
    for (const auto& record : records) {
        std::error_code removeError;
        fs::remove(record, removeError);
    }
    std::error_code ignored;
    // The cache of trashed folder sizes; it may well not exist, so the result is ignored.
    fs::remove(fs::path(folder) / "directorysizes", ignored);
    return removed;
}

} // namespace vorlane
