// The program's reader of extension image signatures: the detached signature file beside an image
// (Hosting/Trust/DetachedSignature.h), checked against the anchor key the reader is made with.
#pragma once

#include "Engine/Trust/SignatureReader.h"
#include "Platform/Crypto/Ed25519.h"
#include "Platform/Crypto/Sha256.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace vorlane {

// No state but the anchor; safe on any thread. Reads the image file and its signature file
// whole each time, and blocks while it does.
class DetachedSignatureReader final : public SignatureReader {
public:
    explicit DetachedSignatureReader(platform::Ed25519PublicKey anchor) : anchor_(anchor) {}

    // Nothing when nothing exists at the path. A folder (or another kind of entry that is no
    // regular file): unsigned and invalid, without an image hash. A regular file: the image hash
    // is always the SHA-256 of the file's own bytes (never what a signature file claims; absent
    // only when the file cannot be read); signed when its signature file reads, with that file's
    // team; valid when, besides, the anchor certified the signer for that team and the signer
    // signed the file's digest.
    std::optional<SignatureFacts> readFacts(const std::filesystem::path& image) const override;

    // The facts of bytes already in memory (a sealed copy of the image) with the signature file
    // beside `image`, so the bytes checked are the bytes that are loaded.
    SignatureFacts readFacts(const std::filesystem::path& image,
                             std::span<const uint8_t> bytes) const;

private:
    SignatureFacts factsFor(const std::filesystem::path& image,
                            const std::optional<platform::Sha256Digest>& digest) const;

    platform::Ed25519PublicKey anchor_;
};

} // namespace vorlane
