// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vorlane::test_support {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "vorlane-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Points the user's data, configuration and runtime folders inside this one, each made
    // private to the user as the runtime folder must be: the programs started from now on keep
    // all they write here.
    void holdTheUsersFolders() const {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            std::filesystem::create_directories(path_ / name);
            std::filesystem::permissions(path_ / name, std::filesystem::perms::owner_all);
            ::setenv(name, (path_ / name).c_str(), 1);
        }
    }

    // Every name in the folder, sorted.
    std::vector<std::string> names() const { return namesIn(path_); }

    static std::vector<std::string> namesIn(const std::filesystem::path& folder) {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            result.push_back(entry.path().filename().string());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::filesystem::path path_;
};

} // namespace vorlane::test_support
