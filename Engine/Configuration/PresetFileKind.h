// What a preset file holds, told from its first bytes: a package (an archive) or a loose JSON
// object. Sniffing looks at no more than the head of the file, so a caller may sniff before it
// loads the whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vorlane {

enum class PresetFileKind { package, looseObject };

// The largest loose object, in bytes, that a reader of preset files accepts. Readers of files
// on disk apply it; sniffing does not.
inline constexpr std::int64_t presetLooseObjectByteCount = 4'194'304;

// Sniffing reads at most this many leading bytes.
inline constexpr std::size_t presetSniffByteCount = 64;

// A buffer starting with "pbze" (a compressed archive) or "AA01" (a plain archive) is a
// package, whatever follows. Otherwise the first byte of the head that is not a tab, line feed,
// carriage return or space decides: "{" is a loose object, anything else no kind. A head of
// white space only, or an empty buffer, has no kind. Never fails.
std::optional<PresetFileKind> sniffPresetFileKind(std::span<const std::uint8_t> bytes);

} // namespace vorlane
