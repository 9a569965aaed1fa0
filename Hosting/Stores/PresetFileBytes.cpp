// Size-checked reading of picked preset and share files.
#include "Hosting/Stores/PresetFileBytes.h"

#include "Engine/Configuration/PresetRefusal.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Storage/AtomicFile.h"

#include <cerrno>
#include <limits>
#include <optional>
#include <system_error>

namespace vorlane {

namespace {

std::optional<std::int64_t> sizeOf(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(size);
}

// Up to the first `count` bytes; nothing when the file cannot be opened or read.
std::optional<std::vector<std::uint8_t>> head(const std::filesystem::path& path,
                                              std::size_t count) {
    try {
        return platform::readFileHead(path, count, platform::SymbolicLinks::follow);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

[[noreturn]] void refuseAsTooLarge(std::optional<PresetFileKind> kind, std::int64_t size) {
    if (kind == PresetFileKind::package) {
        throw PresetRefusal::packageTooLarge(size);
    }
    if (kind == PresetFileKind::looseObject) {
        throw PresetRefusal::looseObjectTooLarge(size);
    }
    throw PresetRefusal::unrecognizedFileKind();
}

} // namespace

std::vector<std::uint8_t> PresetFileBytes::read(const std::filesystem::path& path) {
    const auto size = sizeOf(path);
    std::optional<PresetFileKind> kind;
    if (size) {
        if (const auto bytes = head(path, headByteCount)) {
            kind = sniffPresetFileKind(*bytes);
        }
    }
    const std::int64_t limit = kind ? sizeLimit : unrecognizedKindSizeLimit;
    if (platform::plantedFault("bytes-read-whole")) {
        // Planted: the whole file is read before its size is judged.
        (void)platform::readRegularFile(path, std::numeric_limits<std::size_t>::max(),
                                        platform::SymbolicLinks::follow);
    }
    if (size && *size > limit) {
        refuseAsTooLarge(kind, *size);
    }
    // The read itself is bounded too, as the file may have grown since its size was asked.
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = platform::readRegularFile(path, static_cast<std::size_t>(limit),
                                          platform::SymbolicLinks::follow);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::file_too_large) {
            refuseAsTooLarge(kind, sizeOf(path).value_or(limit + 1));
        }
        throw;
    }
    if (!bytes) {
        throw std::filesystem::filesystem_error(
            "cannot read file", path, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    return std::move(*bytes);
}

} // namespace vorlane
