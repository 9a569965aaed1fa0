// XDG resolution of the support and configuration folders, and private folder creation.
#include "Platform/Storage/SupportDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vorlane::platform {

namespace {

// Added by resolve only; the data home folder goes through resolveBase and stays without it.
constexpr std::string_view folderName = "Vorlane";

bool isAbsolute(std::string_view value) {
    return !value.empty() && value.front() == '/';
}

// The view points into the environment itself, so it holds only until that variable is changed;
// the callers here use it at once.
std::optional<std::string_view> environmentValue(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string_view(value);
    }
    return std::nullopt;
}

std::string homeFolder() {
    if (auto home = environmentValue("HOME"); home && isAbsolute(*home)) {
        return std::string(*home);
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no figure to give, and the buffer then gets 16384 bytes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with a null `found` when the account has no entry, so both are checked.
    // pw_dir points into `buffer`, and the returned string copies it before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && isAbsolute(found->pw_dir)) {
        return found->pw_dir;
    }
    throw std::runtime_error("no home folder: HOME is not an absolute path and the account has "
                             "no home folder");
}

// With ".local/share" as the fallback, the value "/data" gives "/data", while "data" with the home
// "/home/u" gives "/home/u/.local/share". The home is checked only once the XDG value has been
// turned down.
std::filesystem::path resolveBase(std::optional<std::string_view> xdgValue, std::string_view home,
                                  const char* fallbackBelowHome) {
    if (xdgValue && isAbsolute(*xdgValue)) {
        return std::filesystem::path(*xdgValue);
    }
    if (!isAbsolute(home)) {
        throw std::invalid_argument("home folder must be an absolute path: \"" + std::string(home) +
                                    "\"");
    }
    return std::filesystem::path(home) / fallbackBelowHome;
}

std::filesystem::path resolve(std::optional<std::string_view> xdgValue, std::string_view home,
                              const char* fallbackBelowHome) {
    return resolveBase(xdgValue, home, fallbackBelowHome) / folderName;
}

// The folder the XDG variable names when it holds an absolute path, else the one below the home
// folder, which is looked up only then.
std::filesystem::path fromEnvironment(
    const char* variable,
    std::filesystem::path (*resolveFor)(std::optional<std::string_view>, std::string_view)) {
    const auto xdg = environmentValue(variable);
    if (xdg && isAbsolute(*xdg)) {
        // The empty home is never looked at, since resolveBase returns first for an absolute XDG
        // value. A process with no home folder at all can therefore still run with the XDG
        // variables set.
        return resolveFor(xdg, {});
    }
    return resolveFor(std::nullopt, homeFolder());
}

// filesystem_error derives from std::system_error, so callers can catch either and read the errno
// value from its code.
[[noreturn]] void fail(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(error, std::generic_category()));
}

} // namespace

std::filesystem::path supportDirectoryFor(std::optional<std::string_view> xdgDataHome,
                                          std::string_view home) {
    return resolve(xdgDataHome, home, ".local/share");
}

std::filesystem::path dataHomeDirectoryFor(std::optional<std::string_view> xdgDataHome,
                                           std::string_view home) {
    return resolveBase(xdgDataHome, home, ".local/share");
}

std::filesystem::path dataHomeDirectory() {
    return fromEnvironment("XDG_DATA_HOME", dataHomeDirectoryFor);
}

std::optional<std::filesystem::path> runningProgramFolder() {
    std::error_code error;
    // Reads the link's text without opening the program; a failure is reported in `error` and
    // becomes an absent result.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute() || !program.has_parent_path()) {
        return std::nullopt;
    }
    return program.parent_path();
}

std::filesystem::path configDirectoryFor(std::optional<std::string_view> xdgConfigHome,
                                         std::string_view home) {
    return resolve(xdgConfigHome, home, ".config");
}

std::filesystem::path supportDirectory() {
    return fromEnvironment("XDG_DATA_HOME", supportDirectoryFor);
}

std::filesystem::path configDirectory() {
    return fromEnvironment("XDG_CONFIG_HOME", configDirectoryFor);
}

std::filesystem::path cacheDirectoryFor(std::optional<std::string_view> xdgCacheHome,
                                        std::string_view home) {
    return resolve(xdgCacheHome, home, ".cache");
}

std::filesystem::path cacheDirectory() {
    return fromEnvironment("XDG_CACHE_HOME", cacheDirectoryFor);
}

void ensureDirectory(const std::filesystem::path& path) {
    if (path.empty()) {
        fail(ENOENT, "cannot create folder", path);
    }
    // Walk down from the first component, creating what is missing, so every folder made here
    // (parents included) is private to the user.
    std::filesystem::path current;
    // For "/home/u/x" `current` is "/", "/home", "/home/u" and "/home/u/x" in turn.
    for (const auto& part : path) {
        current /= part;
        // The root needs no making, and a trailing slash shows up as an empty last part.
        if (part == "/" || part.empty()) {
            continue;
        }
        // Creating first and looking afterwards leaves no gap: when another process makes the
        // folder in between, mkdir fails and the stat below finds it.
        if (mkdir(current.c_str(), 0700) == 0) {
            continue;
        }
        // Anything already there is fine as long as it is a folder, whatever mkdir said
        // (an existing parent we may not write to can answer EACCES instead of EEXIST).
        const int error = errno;
        // stat follows symbolic links, so a link to a folder counts as a folder.
        struct stat info {};
        if (stat(current.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                continue;
            }
            fail(ENOTDIR, "cannot create folder", current);
        }
        // Nothing can be seen at the path, so mkdir's own error is reported; it was saved before
        // stat could overwrite errno.
        fail(error, "cannot create folder", current);
    }
}

} // namespace vorlane::platform
