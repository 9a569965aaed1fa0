// Bytes written as lowercase hexadecimal, two digits a byte (the hash text of a signed image).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vorlane {

// One two-digit text per byte, in order ("00", "0a", "ff"); joined without separator they are
// the buffer's hex text. A slice gives its own bytes only.
std::vector<std::string> hexPairs(std::span<const std::uint8_t> bytes);

} // namespace vorlane
