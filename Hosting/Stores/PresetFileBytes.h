// Reading a preset or share file the user picked: its kind is told from its first bytes, and a
// file larger than a file of that kind may be is refused before its content is read.
#pragma once

#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vorlane {

class PresetFileBytes final {
public:
    PresetFileBytes() = delete;

    // How many leading bytes tell the kind.
    static constexpr std::size_t headByteCount = presetSniffByteCount;
    // The largest package and the largest loose object read: a file of exactly this size is
    // read, one byte more is refused.
    static constexpr std::int64_t sizeLimit = PresetPackage::Limits::archiveByteCount;
    static_assert(sizeLimit == presetLooseObjectByteCount);
    // The largest file of no known kind that is read (the importer then refuses it): generous,
    // yet a huge file is never loaded whole only to be refused.
    static constexpr std::int64_t unrecognizedKindSizeLimit = 16 * 1024 * 1024;

    // The whole file. Throws PresetRefusal packageTooLarge or looseObjectTooLarge (with the
    // file's size) for a file of that kind above sizeLimit, unrecognizedFileKind for any other
    // file above unrecognizedKindSizeLimit (also one whose size the file system does not tell
    // and that proves larger), and the file system's own error (std::filesystem::filesystem_error)
    // when the file cannot be read: missing, a folder, not a regular file, no permission.
    static std::vector<std::uint8_t> read(const std::filesystem::path& path);
};

} // namespace vorlane
