// Ed25519 against the RFC 8032 test vectors, fresh key pairs, and the signatures that must not
// verify: another message, another key, a changed or wrongly sized signature.
#include "Platform/Crypto/Ed25519.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace vorlane::platform;

namespace {

std::vector<uint8_t> fromHex(std::string_view hex) {
    std::vector<uint8_t> bytes;
    for (std::size_t index = 0; index + 1 < hex.size(); index += 2) {
        bytes.push_back(
            static_cast<uint8_t>(std::stoi(std::string(hex.substr(index, 2)), nullptr, 16)));
    }
    return bytes;
}

template <std::size_t N> std::array<uint8_t, N> fixed(std::string_view hex) {
    const auto bytes = fromHex(hex);
    std::array<uint8_t, N> result{};
    EXPECT_EQ(bytes.size(), N);
    std::copy_n(bytes.begin(), std::min(N, bytes.size()), result.begin());
    return result;
}

struct Vector {
    std::string_view privateKey;
    std::string_view publicKey;
    std::string_view message;
    std::string_view signature;
};

// RFC 8032, section 7.1, tests 1 to 3.
const Vector vectors[] = {
    {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
     "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b"
     "46bd25bf5f0595bbe24655141438e7a100b"},
    {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
     "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11"
     "d8c387b2eaeb4302aeeb00d291612bb0c00"},
    {"c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
     "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc"
     "6594a7c15e9716ed28dc027beceea1ec40a"},
};

TEST(Ed25519, MatchesThePublishedVectors) {
    for (const auto& vector : vectors) {
        SCOPED_TRACE(std::string(vector.publicKey));
        const auto privateKey = fixed<32>(vector.privateKey);
        const auto publicKey = fixed<32>(vector.publicKey);
        const auto message = fromHex(vector.message);
        const auto signature = fixed<64>(vector.signature);
        EXPECT_EQ(ed25519PublicKey(privateKey), publicKey);
        EXPECT_EQ(ed25519Sign(privateKey, message), signature);
        EXPECT_TRUE(ed25519Verify(publicKey, message, signature));
    }
}

TEST(Ed25519, ASignatureVerifiesOnlyItsMessageUnderItsKey) {
    const Ed25519KeyPair pair = makeEd25519KeyPair();
    const Ed25519KeyPair other = makeEd25519KeyPair();
    EXPECT_NE(pair.publicKey, other.publicKey);
    EXPECT_EQ(ed25519PublicKey(pair.privateKey), pair.publicKey);

    const std::vector<uint8_t> message{'i', 'm', 'a', 'g', 'e'};
    const Ed25519Signature signature = ed25519Sign(pair.privateKey, message);
    ASSERT_TRUE(ed25519Verify(pair.publicKey, message, signature));

    std::vector<uint8_t> changedMessage = message;
    changedMessage.back() ^= 0x01;
    Ed25519Signature changedSignature = signature;
    changedSignature[10] ^= 0x80;
    const std::vector<uint8_t> shortSignature(signature.begin(), signature.end() - 1);
    std::vector<uint8_t> longSignature(signature.begin(), signature.end());
    longSignature.push_back(0);

    struct Case {
        const char* what;
        Ed25519PublicKey key;
        std::vector<uint8_t> message;
        std::vector<uint8_t> signature;
    };
    const std::vector<uint8_t> signatureBytes(signature.begin(), signature.end());
    const Case cases[] = {
        {"another message", pair.publicKey, changedMessage, signatureBytes},
        {"another key", other.publicKey, message, signatureBytes},
        {"a changed signature", pair.publicKey, message,
         std::vector<uint8_t>(changedSignature.begin(), changedSignature.end())},
        {"a signature one byte short", pair.publicKey, message, shortSignature},
        {"a signature one byte long", pair.publicKey, message, longSignature},
        {"no signature", pair.publicKey, message, {}},
        {"an empty message", pair.publicKey, {}, signatureBytes},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ed25519Verify(c.key, c.message, c.signature)) << c.what;
    }
}

} // namespace
