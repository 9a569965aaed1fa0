// The bytes of a text, as the probes store and compare them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The text's UTF-8 bytes, unchanged.
inline std::vector<std::uint8_t> makeUTF8Data(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The text's UTF-8 bytes added at the end of `bytes`.
inline void appendUTF8Data(std::vector<std::uint8_t>& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

} // namespace vorlane::probes
