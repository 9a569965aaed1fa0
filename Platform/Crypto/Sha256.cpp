// SHA-256 through OpenSSL's EVP digests: one-shot for bytes in memory, streaming for files.
#include "Platform/Crypto/Sha256.h"

#include "Platform/Crypto/OpenSslLibrary.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include <stdexcept>

namespace vorlane::platform {
namespace {

// The functions of libcrypto the digests call, found together the first time one is needed.
#define VORLANE_SHA256_FUNCTIONS(X)                                                                \
    X(EVP_Digest)                                                                                  \
    X(EVP_sha256)                                                                                  \
    X(EVP_MD_CTX_new)                                                                              \
    X(EVP_MD_CTX_free)                                                                             \
    X(EVP_DigestInit_ex)                                                                           \
    X(EVP_DigestUpdate)                                                                            \
    X(EVP_DigestFinal_ex)

VORLANE_OPENSSL_FUNCTIONS(VORLANE_SHA256_FUNCTIONS)

Sha256Digest digest(const void* data, std::size_t size) {
    Sha256Digest result{};
    unsigned int length = 0;
    // OpenSSL wants a valid pointer even for an empty message.
    static const uint8_t empty = 0;
    if (openSsl().EVP_Digest(size == 0 ? &empty : data, size, result.data(), &length,
                             openSsl().EVP_sha256(), nullptr) != 1 ||
        length != result.size()) {
        throw std::runtime_error("SHA-256 digest failed");
    }
    return result;
}

// Closes the file on every way out.
struct OpenFile {
    int descriptor;
    ~OpenFile() { ::close(descriptor); }
    int get() const { return descriptor; }
};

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

std::string digestHex(const Sha256Digest& digest) {
    return toHex(digest);
}

bool isDigestHex(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<Sha256Digest> sha256OfFile(const std::filesystem::path& path) {
    // Opened without waiting, so a pipe or device at the path is turned down instead of read.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        return std::nullopt;
    }
    const OpenFile file{descriptor};
    struct stat facts {};
    if (::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
        return std::nullopt;
    }
    Sha256Stream stream;
    std::array<uint8_t, 64 * 1024> chunk{};
    for (;;) {
        const ssize_t count = ::read(file.get(), chunk.data(), chunk.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        stream.add(std::span<const uint8_t>(chunk.data(), static_cast<std::size_t>(count)));
    }
    return stream.finish();
}

struct Sha256Stream::Context {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> digest{openSsl().EVP_MD_CTX_new(),
                                                              openSsl().EVP_MD_CTX_free};
};

Sha256Stream::Sha256Stream() : context_(std::make_unique<Context>()) {
    if (!context_->digest ||
        openSsl().EVP_DigestInit_ex(context_->digest.get(), openSsl().EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 digest failed");
    }
}

Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::add(std::span<const uint8_t> bytes) {
    if (!bytes.empty() &&
        openSsl().EVP_DigestUpdate(context_->digest.get(), bytes.data(), bytes.size()) != 1) {
        throw std::runtime_error("SHA-256 digest failed");
    }
}

Sha256Digest Sha256Stream::finish() {
    Sha256Digest result{};
    unsigned int length = 0;
    if (openSsl().EVP_DigestFinal_ex(context_->digest.get(), result.data(), &length) != 1 ||
        length != result.size()) {
        throw std::runtime_error("SHA-256 digest failed");
    }
    return result;
}

} // namespace vorlane::platform
