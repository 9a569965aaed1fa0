// Scratch folders and file helpers for the stores' tests: every test works in a fresh folder
// under the system's temporary folder, never in the user's own.
#pragma once

#include "Hosting/Stores/BarState.h"
#include "Platform/Storage/AtomicFile.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vorlane::test_support {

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
