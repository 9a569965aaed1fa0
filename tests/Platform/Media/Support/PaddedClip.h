// A clip's file made as large as asked without the disk holding more: a free box (which every
// reader of the container skips) after the clip, up to the length, left as a hole in the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vorlane::testing {

// False when the file is not there, already longer, or cannot be written.
inline bool padClipTo(const std::filesystem::path& file, std::uint64_t length) {
    std::error_code failed;
    const std::uint64_t clip = std::filesystem::file_size(file, failed);
    if (failed || clip + 8 > length || length - clip > 0xffffffffu) {
        return false;
    }
    const std::uint64_t box = length - clip;
    {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        const char header[8] = {static_cast<char>(box >> 24),
                                static_cast<char>(box >> 16),
                                static_cast<char>(box >> 8),
                                static_cast<char>(box),
                                'f',
                                'r',
                                'e',
                                'e'};
        if (!out.write(header, sizeof header)) {
            return false;
        }
    }
    std::filesystem::resize_file(file, length, failed);
    return !failed;
}

} // namespace vorlane::testing
