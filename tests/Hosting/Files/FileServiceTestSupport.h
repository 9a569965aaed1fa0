// A scratch folder for the live file services' tests, and an opener that records what it was
// asked to open.
#pragma once

#include "Hosting/Files/DesktopOpener.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace vorlane::test_support {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorlane-files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = pattern;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::filesystem::path& relative, const std::string& bytes) {
        const auto full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

private:
    std::filesystem::path path_;
};

class RecordingOpener final : public DesktopOpener {
public:
    platform::Task<bool> openURI(std::string uri) override {
        opened.push_back(uri);
        co_return answer;
    }
    std::vector<std::string> opened;
    bool answer = true;
};

} // namespace vorlane::test_support
