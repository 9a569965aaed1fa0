// Scratch folders and file helpers for the stores' tests: every test works in a fresh folder
// under the system's temporary folder, never in the user's own.
#pragma once

#include "Hosting/Stores/BarState.h"
#include "Platform/Storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vorlane::test_support {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorlane-stores-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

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

inline void writePlain(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string textOf(const std::filesystem::path& path) {
    auto bytes = platform::readFile(path);
    if (!bytes) {
        ADD_FAILURE() << "missing file " << path;
        return {};
    }
    return {bytes->begin(), bytes->end()};
}

// A state with one of every kind of record, `groups` user groups and `overrides` placement pins.
BarState sampleBarState(int groups = 1, int overrides = 1);

} // namespace vorlane::test_support
