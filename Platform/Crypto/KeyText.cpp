// Keys as one line of Base64.
#include "Platform/Crypto/KeyText.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/Text/AsciiText.h"

#include <algorithm>

namespace vorlane::platform {

std::string keyText(std::span<const std::uint8_t, 32> key) {
    return base64Encode(key);
}

std::optional<std::array<std::uint8_t, 32>> readKeyText(std::string_view text) {
    const auto bytes = base64Decode(trimmedAsciiSpace(text));
    if (!bytes || bytes->size() != 32) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 32> key{};
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
}

} // namespace vorlane::platform
