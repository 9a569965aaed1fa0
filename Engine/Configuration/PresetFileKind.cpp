// Telling packages from loose objects by their first bytes.
#include "Engine/Configuration/PresetFileKind.h"

#include <algorithm>
#include <array>

namespace vorlane {

namespace {

// Sorts a buffer into package, loose object or neither, testing the archive marks before it looks
// for a brace. The size test must come first, since std::equal would otherwise read past the end
// of a buffer shorter than four bytes.
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, 4>& magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

constexpr std::array<std::uint8_t, 4> compressedArchiveMagic{'p', 'b', 'z', 'e'};
constexpr std::array<std::uint8_t, 4> plainArchiveMagic{'A', 'A', '0', '1'};

} // namespace

std::optional<PresetFileKind> sniffPresetFileKind(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, compressedArchiveMagic) || startsWith(bytes, plainArchiveMagic)) {
        return PresetFileKind::package;
    }
    // The minimum is needed because first() requires a count within the span. With 64 spaces
    // before the brace, the brace lies at index 64, outside the head, and the result is nullopt.
    const auto head = bytes.first(std::min(bytes.size(), presetSniffByteCount));
    for (const std::uint8_t byte : head) {
        switch (byte) {
        case '\t':
        case '\n':
        case '\r':
        case ' ':
            continue;
        case '{':
            return PresetFileKind::looseObject;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace vorlane
