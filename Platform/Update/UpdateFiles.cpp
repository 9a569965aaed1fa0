#include "Platform/Update/UpdateFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace vorlane::platform::update {

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& file) {
    // O_NOFOLLOW and O_NONBLOCK: a link or a fifo planted in the file's place is refused rather
    // than followed or waited on.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        if (count == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    ::close(descriptor);
    return bytes;
}

std::optional<unsigned> ownerOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return static_cast<unsigned>(status.st_uid);
}

bool isRealDirectory(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void removeWholeTree(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (isRealDirectory(path)) {
        ::chmod(path.c_str(), 0700);
        for (fs::recursive_directory_iterator walk(path, fs::directory_options::none, error);
             !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            if (isRealDirectory(walk->path()))
                ::chmod(walk->path().c_str(), 0700);
        }
    }
    fs::remove_all(path, error);
}

} // namespace vorlane::platform::update
