// Reading a detached signature file strictly, and the messages its two signatures cover.
#include "Hosting/Trust/DetachedSignature.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <set>

namespace vorlane {
namespace {

// Turns a detached signature record into file text and back, and checks its chain of two
// signatures. A signing tool calls certify with the anchor key, hands the result to make with the
// image's bytes, and writes text(). On the checking side, read accepts only the exact form and
// says nothing about whether the signatures hold; vouchesFor decides that against a digest the
// caller supplies. Signing and checking build their bytes through the same two message functions,
// so a change to either message invalidates the signatures already made.
constexpr std::string_view teamCertificatePrefix = "vorlane-team-certificate\n";
// The two prefixes differ, so a signature over one kind of message does not verify as the other
// kind.
constexpr std::string_view imageSignaturePrefix = "vorlane-image-signature\n";

const std::set<std::string, std::less<>>& memberNames() {
    static const std::set<std::string, std::less<>> names{
        "identifier", "team", "signerKey", "teamCertificate", "imageSHA256", "signature"};
    return names;
}

template <std::size_t N>
std::optional<std::array<uint8_t, N>> fixedBase64(const std::string& text) {
    const auto bytes = platform::base64Decode(text);
    // The length must match exactly before the copy: a 31-byte key is refused rather than padded
    // with zeros, and a longer one cannot overrun the array.
    if (!bytes || bytes->size() != N) {
        return std::nullopt;
    }
    std::array<uint8_t, N> result{};
    std::ranges::copy(*bytes, result.begin());
    return result;
}

// Answers 0 to 15, or -1 for any other character, upper-case letters included.
int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return -1;
}

// Lower-case digits only, so each digest has exactly one accepted text.
std::optional<platform::Sha256Digest> digestFromHex(const std::string& text) {
    platform::Sha256Digest digest{};
    // Checked before the loop, which reads two characters for each digest byte without further
    // bounds checks.
    if (text.size() != digest.size() * 2) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < digest.size(); ++index) {
        const int high = hexValue(text[index * 2]);
        const int low = hexValue(text[index * 2 + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
        digest[index] = static_cast<uint8_t>(high * 16 + low);
    }
    return digest;
}

} // namespace

std::filesystem::path DetachedSignature::pathBeside(const std::filesystem::path& image) {
    std::filesystem::path path = image;
    path += ".sig";
    return path;
}

std::optional<DetachedSignature> DetachedSignature::read(std::span<const uint8_t> bytes) {
    // Refused before parsing, so an oversized file costs no JSON work.
    if (bytes.size() > maximumFileBytes) {
        return std::nullopt;
    }
    try {
        const nlohmann::json document = platform::JsonReader::parse(bytes);
        const platform::JsonReader reader(document);
        // An object holds each name once, so the right count here and only known names below
        // together mean that no member is missing and none is extra.
        if (!document.is_object() || document.size() != memberNames().size()) {
            return std::nullopt;
        }
        for (const auto& [name, value] : reader.members()) {
            if (!memberNames().contains(name)) {
                return std::nullopt;
            }
        }
        DetachedSignature signature;
        signature.identifier = reader.string("identifier");
        signature.team = reader.string("team");
        if (signature.identifier.empty() || signature.team.empty()) {
            return std::nullopt;
        }
        const auto signerKey = fixedBase64<32>(reader.string("signerKey"));
        const auto certificate = fixedBase64<64>(reader.string("teamCertificate"));
        const auto digest = digestFromHex(reader.string("imageSHA256"));
        const auto imageSignature = fixedBase64<64>(reader.string("signature"));
        if (!signerKey || !certificate || !digest || !imageSignature) {
            return std::nullopt;
        }
        signature.signerKey = *signerKey;
        signature.teamCertificate = *certificate;
        signature.imageSHA256 = *digest;
        signature.signature = *imageSignature;
        return signature;
    } catch (const platform::DecodingError&) {
        // A DecodingError gives the same absent answer as the checks above; other exceptions reach
        // the caller.
        return std::nullopt;
    }
}

// Each message is sized first and filled in place; growing it piece by piece makes g++ 12's
// optimiser warn about bounds it has lost track of.
std::vector<uint8_t>
DetachedSignature::teamCertificateMessage(std::string_view team,
                                          const platform::Ed25519PublicKey& signerKey) {
    // For the team "bar" this is 25 + 3 + 1 + 32 = 61 bytes. The size must equal what the copies
    // below write, since they go through plain iterators that do not grow the vector.
    std::vector<uint8_t> message(teamCertificatePrefix.size() + team.size() + 1 + signerKey.size());
    auto next = std::ranges::copy(teamCertificatePrefix, message.begin()).out;
    next = std::ranges::copy(team, next).out;
    *next++ = '\n';
    std::ranges::copy(signerKey, next);
    return message;
}

std::vector<uint8_t>
DetachedSignature::imageSignatureMessage(const platform::Sha256Digest& digest) {
    std::vector<uint8_t> message(imageSignaturePrefix.size() + digest.size());
    // The inner copy answers the position after the prefix, where the digest starts: 24 + 32 = 56
    // bytes in all.
    std::ranges::copy(digest, std::ranges::copy(imageSignaturePrefix, message.begin()).out);
    return message;
}

platform::Ed25519Signature DetachedSignature::certify(const platform::Ed25519PrivateKey& anchor,
                                                      std::string_view team,
                                                      const platform::Ed25519PublicKey& signerKey) {
    return platform::ed25519Sign(anchor, teamCertificateMessage(team, signerKey));
}

// The public key is derived from `signer`, so it always fits the signature made here. The
// certificate is taken as given: unless certify made it for this same team and key, vouchesFor
// answers false. The identifier and team must not be empty, or read() refuses the resulting text.
DetachedSignature DetachedSignature::make(std::string identifier, std::string team,
                                          const platform::Ed25519PrivateKey& signer,
                                          const platform::Ed25519Signature& teamCertificate,
                                          std::span<const uint8_t> image) {
    DetachedSignature made;
    made.identifier = std::move(identifier);
    made.team = std::move(team);
    made.signerKey = platform::ed25519PublicKey(signer);
    made.teamCertificate = teamCertificate;
    made.imageSHA256 = platform::sha256(image);
    // Signs the digest stored just above, so that assignment has to come first.
    made.signature = platform::ed25519Sign(signer, imageSignatureMessage(made.imageSHA256));
    return made;
}

std::string DetachedSignature::text() const {
    // These names must stay equal to memberNames(), since read() refuses any other set. dump
    // throws when a string is not valid UTF-8.
    const nlohmann::json document{
        {"identifier", identifier},
        {"team", team},
        {"signerKey", platform::base64Encode(signerKey)},
        {"teamCertificate", platform::base64Encode(teamCertificate)},
        {"imageSHA256", platform::digestHex(imageSHA256)},
        {"signature", platform::base64Encode(signature)},
    };
    return document.dump(2) + "\n";
}

bool DetachedSignature::vouchesFor(const platform::Sha256Digest& digest,
                                   const platform::Ed25519PublicKey& anchor) const {
    // The checks run in order and stop at the first failure. The signer key comes from the file
    // itself, so it counts for nothing until the anchor's certificate over it and the team has
    // verified; only then is it used to check the image signature.
    return imageSHA256 == digest &&
           platform::ed25519Verify(anchor, teamCertificateMessage(team, signerKey),
                                   teamCertificate) &&
           platform::ed25519Verify(signerKey, imageSignatureMessage(digest), signature);
}

} // namespace vorlane
