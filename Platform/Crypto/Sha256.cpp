// SHA-256 through OpenSSL's one-shot EVP digest.
#include "Platform/Crypto/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace vorlane::platform {
namespace {

Sha256Digest digest(const void* data, std::size_t size) {
    Sha256Digest result{};
    unsigned int length = 0;
    // OpenSSL wants a valid pointer even for an empty message.
    static const uint8_t empty = 0;
    if (EVP_Digest(size == 0 ? &empty : data, size, result.data(), &length, EVP_sha256(),
                   nullptr) != 1 ||
        length != result.size()) {
        throw std::runtime_error("SHA-256 digest failed");
    }
    return result;
}

std::string toHex(const Sha256Digest& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (uint8_t byte : digest) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

} // namespace

Sha256Digest sha256(std::span<const uint8_t> bytes) {
    return digest(bytes.data(), bytes.size());
}

Sha256Digest sha256(std::string_view bytes) {
    return digest(bytes.data(), bytes.size());
}

std::string sha256Hex(std::span<const uint8_t> bytes) {
    return toHex(sha256(bytes));
}

std::string sha256Hex(std::string_view bytes) {
    return toHex(sha256(bytes));
}

} // namespace vorlane::platform
