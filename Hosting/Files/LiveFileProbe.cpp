// The file system's answers about a dropped path.
#include "Hosting/Files/LiveFileProbe.h"

#include <filesystem>
#include <system_error>

namespace vorlane {

// Classifies a path by its name and its status on disk, using error codes so that failed look-ups
// become absent answers. The extension alone is not enough: a folder named "x.desktop" is no
// application.
std::optional<std::string> LiveFileProbe::applicationIdentifier(const std::string& path) const {
    if (path.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path file(path);
    std::error_code error;
    if (file.extension() != ".desktop" || !std::filesystem::is_regular_file(file, error) || error) {
        return std::nullopt;
    }
    return file.filename().string();
}

std::optional<bool> LiveFileProbe::isDirectory(const std::string& path) const {
    if (path.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Absent means the path could not be examined, whereas false means something exists there that
    // is not a folder.
    if (error || status.type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    return status.type() == std::filesystem::file_type::directory;
}

} // namespace vorlane
