// Hex text of bytes.
#include "Hosting/Interaction/HexText.h"

namespace vorlane {

std::vector<std::string> hexPairs(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::vector<std::string> pairs;
    pairs.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        pairs.push_back(std::string{digits[byte >> 4], digits[byte & 0x0F]});
    }
    return pairs;
}

} // namespace vorlane
