// The detached signature of an extension image: the file "X.so.sig" beside the image "X.so".
//
// The file is one JSON object (UTF-8, at most 64 KiB) with exactly these members, each a string:
//   "identifier"       the image's code identifier, not empty
//   "team"             the signing team's identifier, not empty
//   "signerKey"        canonical Base64 (RFC 4648, padded) of the signer's 32-byte Ed25519 key
//   "teamCertificate"  Base64 of the anchor's 64-byte Ed25519 signature over the team certificate
//                      message: "vorlane-team-certificate\n", the team's UTF-8 bytes, "\n", then
//                      the 32 raw bytes of the signer key (fixed length last, so no team and key
//                      pair spells the message of another)
//   "imageSHA256"      the image's SHA-256 as 64 lower-case hexadecimal digits
//   "signature"        Base64 of the signer's 64-byte Ed25519 signature over the image signature
//                      message: "vorlane-image-signature\n" then the 32 raw digest bytes
// The anchor is the one key the program ships; it vouches that a signer key speaks for a team,
// and the signer key vouches for the image's bytes. A missing, extra, mistyped or malformed member
// makes the whole file unreadable: the image then counts as unsigned.
#pragma once

#include "Platform/Crypto/Ed25519.h"
#include "Platform/Crypto/Sha256.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct DetachedSignature {
    std::string identifier;
    std::string team;
    platform::Ed25519PublicKey signerKey{};
    platform::Ed25519Signature teamCertificate{};
    platform::Sha256Digest imageSHA256{};
    platform::Ed25519Signature signature{};

    bool operator==(const DetachedSignature&) const = default;

    // A signature file larger than this is not read.
    static constexpr std::size_t maximumFileBytes = 64 * 1024;

    // The file beside `image`: its name with ".sig" appended.
    static std::filesystem::path pathBeside(const std::filesystem::path& image);

    // The record the bytes spell, or absent for anything but a file as described above.
    static std::optional<DetachedSignature> read(std::span<const uint8_t> bytes);

    // The messages the anchor and the signer sign.
    static std::vector<uint8_t> teamCertificateMessage(std::string_view team,
                                                       const platform::Ed25519PublicKey& signerKey);
    static std::vector<uint8_t> imageSignatureMessage(const platform::Sha256Digest& digest);

    // What a signing tool makes. The anchor's certificate that `signerKey` speaks for `team`.
    static platform::Ed25519Signature certify(const platform::Ed25519PrivateKey& anchor,
                                              std::string_view team,
                                              const platform::Ed25519PublicKey& signerKey);
    // The record for an image's bytes, signed by `signer` under its team's certificate.
    static DetachedSignature make(std::string identifier, std::string team,
                                  const platform::Ed25519PrivateKey& signer,
                                  const platform::Ed25519Signature& teamCertificate,
                                  std::span<const uint8_t> image);
    // The file's text, which read() takes back to the same record.
    std::string text() const;

    // True when the anchor certified the signer key for the team, the signer signed `digest`, and
    // the file names that same digest.
    bool vouchesFor(const platform::Sha256Digest& digest,
                    const platform::Ed25519PublicKey& anchor) const;
};

} // namespace vorlane
