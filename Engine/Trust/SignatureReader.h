// The reader of code signatures of extension images, and a reader that can read none.
#pragma once

#include "Engine/Trust/SignatureFacts.h"

#include <filesystem>
#include <optional>

namespace vorlane {

class SignatureReader {
public:
    virtual ~SignatureReader();
    // The facts of the image at `image`, or nullopt when its signature cannot be read.
    virtual std::optional<SignatureFacts> readFacts(const std::filesystem::path& image) const = 0;
};

// Reads nothing: every image it is asked about is unreadable, so it classifies as untrusted.
class RefusingSignatureReader final : public SignatureReader {
public:
    std::optional<SignatureFacts> readFacts(const std::filesystem::path& image) const override;
};

} // namespace vorlane
