// The signature reader interface and the reader that refuses every image.
#include "Engine/Trust/SignatureReader.h"

namespace vorlane {

SignatureReader::~SignatureReader() = default;

std::optional<SignatureFacts>
RefusingSignatureReader::readFacts(const std::filesystem::path&) const {
    return std::nullopt;
}

} // namespace vorlane
