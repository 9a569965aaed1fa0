// SHA-256 digests (FIPS 180-4) through OpenSSL, as raw bytes or as lower-case hexadecimal text.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlane::platform {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest sha256(std::span<const uint8_t> bytes);
Sha256Digest sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits, two per byte, no separators.
std::string sha256Hex(std::span<const uint8_t> bytes);
std::string sha256Hex(std::string_view bytes);

// A digest already made, written as above.
std::string digestHex(const Sha256Digest& digest);

// Whether the text is a digest written as above: 64 lower-case hexadecimal digits, nothing else.
bool isDigestHex(std::string_view text);

// The digest of bytes that arrive in pieces, so that none of them need sit in memory whole.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void add(std::span<const uint8_t> bytes);
    // The digest of everything added; the stream takes nothing after it.
    Sha256Digest finish();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

// The digest of a regular file's bytes, read in chunks so a large file never sits in memory
// whole. Absent when the path names no regular file (following symbolic links) or the file
// cannot be opened or read; never waits on a pipe or device.
std::optional<Sha256Digest> sha256OfFile(const std::filesystem::path& path);

} // namespace vorlane::platform
