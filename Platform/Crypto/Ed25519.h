// Ed25519 signatures (RFC 8032) through OpenSSL: verifying what a signer made, and, for tests and
// signing tools, making key pairs and signing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vorlane::platform {

using Ed25519PublicKey = std::array<uint8_t, 32>;
// The 32-byte seed RFC 8032 calls the private key.
using Ed25519PrivateKey = std::array<uint8_t, 32>;
using Ed25519Signature = std::array<uint8_t, 64>;

struct Ed25519KeyPair {
    Ed25519PrivateKey privateKey{};
    Ed25519PublicKey publicKey{};
};

// True exactly when `signature` is a valid signature of `message` under `publicKey`. A signature
// that is not 64 bytes long, or a key that is no point of the curve, verifies nothing.
bool ed25519Verify(const Ed25519PublicKey& publicKey, std::span<const uint8_t> message,
                   std::span<const uint8_t> signature);

// A fresh key pair from the system's random source; throws std::runtime_error when none can be
// had.
Ed25519KeyPair makeEd25519KeyPair();

// The public key that belongs to a private key.
Ed25519PublicKey ed25519PublicKey(const Ed25519PrivateKey& privateKey);

// The (deterministic) signature of `message`; throws std::runtime_error when OpenSSL fails.
Ed25519Signature ed25519Sign(const Ed25519PrivateKey& privateKey, std::span<const uint8_t> message);

} // namespace vorlane::platform
