// Ed25519 over OpenSSL's EVP interface, which takes raw 32-byte keys and one-shot messages.
#include "Platform/Crypto/Ed25519.h"

#include "Platform/Crypto/OpenSslLibrary.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace vorlane::platform {
namespace {

// The functions of libcrypto the signatures call, found together the first time one is needed.
#define VORLANE_ED25519_FUNCTIONS(X)                                                               \
    X(EVP_PKEY_free)                                                                               \
    X(EVP_PKEY_CTX_free)                                                                           \
    X(EVP_PKEY_CTX_new_id)                                                                         \
    X(EVP_PKEY_new_raw_private_key)                                                                \
    X(EVP_PKEY_new_raw_public_key)                                                                 \
    X(EVP_PKEY_get_raw_private_key)                                                                \
    X(EVP_PKEY_get_raw_public_key)                                                                 \
    X(EVP_PKEY_keygen_init)                                                                        \
    X(EVP_PKEY_keygen)                                                                             \
    X(EVP_MD_CTX_new)                                                                              \
    X(EVP_MD_CTX_free)                                                                             \
    X(EVP_DigestSignInit)                                                                          \
    X(EVP_DigestSign)                                                                              \
    X(EVP_DigestVerifyInit)                                                                        \
    X(EVP_DigestVerify)                                                                            \
    X(OPENSSL_cleanse)

VORLANE_OPENSSL_FUNCTIONS(VORLANE_ED25519_FUNCTIONS)

struct KeyFree {
    void operator()(EVP_PKEY* key) const { openSsl().EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { openSsl().EVP_MD_CTX_free(context); }
};
struct KeyContextFree {
    void operator()(EVP_PKEY_CTX* context) const { openSsl().EVP_PKEY_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, KeyContextFree>;

// OpenSSL wants a valid pointer even for an empty message.
const uint8_t* messageData(std::span<const uint8_t> message) {
    static const uint8_t empty = 0;
    return message.empty() ? &empty : message.data();
}

Key privateKeyOf(const Ed25519PrivateKey& privateKey) {
    Key key(openSsl().EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, privateKey.data(),
                                                   privateKey.size()));
    if (!key) {
        throw std::runtime_error("Ed25519: the private key was refused");
    }
    return key;
}

Ed25519PublicKey publicKeyOf(EVP_PKEY* key) {
    Ed25519PublicKey publicKey{};
    std::size_t length = publicKey.size();
    if (openSsl().EVP_PKEY_get_raw_public_key(key, publicKey.data(), &length) != 1 ||
        length != publicKey.size()) {
        throw std::runtime_error("Ed25519: no public key");
    }
    return publicKey;
}

} // namespace

bool ed25519Verify(const Ed25519PublicKey& publicKey, std::span<const uint8_t> message,
                   std::span<const uint8_t> signature) {
    if (signature.size() != Ed25519Signature().size()) {
        return false;
    }
    Key key(openSsl().EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(),
                                                  publicKey.size()));
    Context context(openSsl().EVP_MD_CTX_new());
    if (!key || !context ||
        openSsl().EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    return openSsl().EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                                      messageData(message), message.size()) == 1;
}

Ed25519KeyPair makeEd25519KeyPair() {
    KeyContext context(openSsl().EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* made = nullptr;
    if (!context || openSsl().EVP_PKEY_keygen_init(context.get()) != 1 ||
        openSsl().EVP_PKEY_keygen(context.get(), &made) != 1) {
        throw std::runtime_error("Ed25519: no key pair could be made");
    }
    Key key(made);
    Ed25519KeyPair pair;
    std::size_t length = pair.privateKey.size();
    if (openSsl().EVP_PKEY_get_raw_private_key(key.get(), pair.privateKey.data(), &length) != 1 ||
        length != pair.privateKey.size()) {
        openSsl().OPENSSL_cleanse(pair.privateKey.data(), pair.privateKey.size());
        throw std::runtime_error("Ed25519: no private key");
    }
    pair.publicKey = publicKeyOf(key.get());
    return pair;
}

Ed25519PublicKey ed25519PublicKey(const Ed25519PrivateKey& privateKey) {
    return publicKeyOf(privateKeyOf(privateKey).get());
}

Ed25519Signature ed25519Sign(const Ed25519PrivateKey& privateKey,
                             std::span<const uint8_t> message) {
    const Key key = privateKeyOf(privateKey);
    Context context(openSsl().EVP_MD_CTX_new());
    Ed25519Signature signature{};
    std::size_t length = signature.size();
    if (!context ||
        openSsl().EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        openSsl().EVP_DigestSign(context.get(), signature.data(), &length, messageData(message),
                                 message.size()) != 1 ||
        length != signature.size()) {
        throw std::runtime_error("Ed25519: signing failed");
    }
    return signature;
}

} // namespace vorlane::platform
