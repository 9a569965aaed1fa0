// Signature facts from an image's bytes and the detached signature beside it.
#include "Hosting/Trust/DetachedSignatureReader.h"

#include "Hosting/Trust/DetachedSignature.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Storage/AtomicFile.h"

#include <exception>
#include <system_error>

namespace vorlane {
namespace {

// Builds the signature facts of an extension image in two stages, the image's digest first and the
// signature file second. Both readFacts overloads meet in factsFor and differ only in where the
// digest comes from: the file on disk, or bytes the caller already holds. factsFor then asks
// readSignatureFile for the signature, where a missing file and a failed read both come back as no
// signature.
std::optional<DetachedSignature> readSignatureFile(const std::filesystem::path& image) {
    try {
        const auto bytes = platform::readRegularFile(DetachedSignature::pathBeside(image),
                                                     DetachedSignature::maximumFileBytes,
                                                     platform::SymbolicLinks::follow);
        if (!bytes) {
            return std::nullopt;
        }
        return DetachedSignature::read(*bytes);
    } catch (const std::exception&) {
        // Too large, not a regular file, or unreadable: no signature.
        return std::nullopt;
    }
}

} // namespace

std::optional<SignatureFacts>
DetachedSignatureReader::readFacts(const std::filesystem::path& image) const {
    std::error_code error;
    const auto status = std::filesystem::status(image, error);
    // A status query that fails gives the same answer as a missing entry. The query follows
    // symbolic links, so a link is judged by its target.
    if (error || !std::filesystem::exists(status)) {
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        return SignatureFacts{};
    }
    return factsFor(image, platform::sha256OfFile(image));
}

SignatureFacts DetachedSignatureReader::readFacts(const std::filesystem::path& image,
                                                  std::span<const uint8_t> bytes) const {
    return factsFor(image, platform::sha256(bytes));
}

SignatureFacts
DetachedSignatureReader::factsFor(const std::filesystem::path& image,
                                  const std::optional<platform::Sha256Digest>& digest) const {
    SignatureFacts facts;
    // Filled in before the signature is looked for, so an unsigned image still reports its hash.
    if (digest) {
        facts.imageHash = platform::digestHex(*digest);
    }
    const auto signature = readSignatureFile(image);
    if (!signature) {
        return facts;
    }
    // Signed says only that a signature file was read. The team is that file's claim until isValid
    // confirms it.
    facts.isSigned = true;
    facts.teamID = signature->team;
    // Without a digest the test stops at its first half, so an image that could not be hashed is
    // signed but never valid.
    facts.isValid = digest && signature->vouchesFor(*digest, anchor_);
    return facts;
}

} // namespace vorlane
