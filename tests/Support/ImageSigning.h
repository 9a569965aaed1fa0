// Signs extension images for tests, the way a signing tool would: an anchor key and a signer key
// made at run time, the anchor certifying the signer for whichever team a test names, and the
// signature file written beside the image in the format Hosting/Trust/DetachedSignature.h reads.
//
//     test_support::ImageSigning signing;
//     signing.sign(folder / "thing.so", "VORLANEHOSTQA");        // writes thing.so.sig
//     DetachedSignatureReader reader(signing.anchorKey());        // trusts this anchor only
//
// A file changed after signing no longer matches its signature; sign it again to match.
#pragma once

#include "Platform/Crypto/Ed25519.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vorlane::test_support {

class ImageSigning {
public:
    // A fresh anchor and a fresh signer; two objects never share a key.
    ImageSigning();

    const platform::Ed25519PublicKey& anchorKey() const { return anchor_.publicKey; }
    const platform::Ed25519PublicKey& signerKey() const { return signer_.publicKey; }

    // The text of a signature file for `bytes`, with the signer certified for `team`.
    std::string signatureText(std::span<const uint8_t> bytes, const std::string& team,
                              const std::string& identifier) const;

    // Writes "<image>.sig" for the image file's bytes as they are now. Throws std::runtime_error
    // when the image cannot be read or the signature file cannot be written.
    void sign(const std::filesystem::path& image, const std::string& team,
              const std::string& identifier = "app.vorlane.test-image") const;

private:
    platform::Ed25519KeyPair anchor_;
    platform::Ed25519KeyPair signer_;
};

} // namespace vorlane::test_support
