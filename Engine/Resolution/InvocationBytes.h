// Raw argument bytes inside JSON records: written as canonical Base64 text, and viewed as text
// where a hash needs them.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The member `key` of `reader` as Base64-coded bytes; text that is not canonical Base64 fails
// with dataCorrupted at that member.
std::vector<std::uint8_t> readBase64Member(const platform::JsonReader& reader,
                                           std::string_view key);

inline std::string_view bytesAsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace vorlane
