// Writes signature files from the documented format directly, so the reader is tested against the
// format rather than against a writer of its own.
#include "tests/Support/ImageSigning.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Sha256.h"
#include "tests/Support/Bytes.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vorlane::test_support {

ImageSigning::ImageSigning()
    : anchor_(platform::makeEd25519KeyPair()), signer_(platform::makeEd25519KeyPair()) {}

std::string ImageSigning::signatureText(std::span<const uint8_t> bytes, const std::string& team,
                                        const std::string& identifier) const {
    std::vector<uint8_t> certificateMessage = bytesOf("vorlane-team-certificate\n");
    certificateMessage.insert(certificateMessage.end(), team.begin(), team.end());
    certificateMessage.push_back('\n');
    certificateMessage.insert(certificateMessage.end(), signer_.publicKey.begin(),
                              signer_.publicKey.end());
    const platform::Sha256Digest digest = platform::sha256(bytes);
    std::vector<uint8_t> imageMessage = bytesOf("vorlane-image-signature\n");
    imageMessage.insert(imageMessage.end(), digest.begin(), digest.end());

    const auto certificate = platform::ed25519Sign(anchor_.privateKey, certificateMessage);
    const auto signature = platform::ed25519Sign(signer_.privateKey, imageMessage);
    const nlohmann::json document{
        {"identifier", identifier},
        {"team", team},
        {"signerKey", platform::base64Encode(signer_.publicKey)},
        {"teamCertificate", platform::base64Encode(certificate)},
        {"imageSHA256", platform::digestHex(digest)},
        {"signature", platform::base64Encode(signature)},
    };
    return document.dump(2);
}

void ImageSigning::sign(const std::filesystem::path& image, const std::string& team,
                        const std::string& identifier) const {
    std::ifstream in(image, std::ios::binary);
    if (!in) {
        throw std::runtime_error("ImageSigning: cannot read " + image.string());
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    std::filesystem::path signaturePath = image;
    signaturePath += ".sig";
    std::ofstream out(signaturePath, std::ios::binary | std::ios::trunc);
    out << signatureText(bytes, team, identifier);
    out.close();
    if (!out) {
        throw std::runtime_error("ImageSigning: cannot write " + signaturePath.string());
    }
}

} // namespace vorlane::test_support
