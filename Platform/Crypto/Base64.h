// Base64 text of bytes (RFC 4648, standard alphabet, with padding), with a strict reader.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// Empty bytes give the empty text.
std::string base64Encode(std::span<const uint8_t> bytes);

// Reads only canonical Base64: a length that is a multiple of four, characters of the standard
// alphabet, "=" padding only as the last one or two characters and required, and zero bits in
// the unused low bits of the last symbol (so every byte sequence has exactly one accepted text).
// Whitespace, line breaks, the URL-safe alphabet and missing padding are refused: the result is
// absent, never partial bytes.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

} // namespace vorlane::platform
