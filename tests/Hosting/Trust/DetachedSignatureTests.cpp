// The detached signature file read strictly: a file as the signing tool writes it reads back its
// members, and every missing, extra, mistyped or malformed member makes the whole file unreadable.
#include "Hosting/Trust/DetachedSignature.h"

#include "Platform/Crypto/Sha256.h"

#include "tests/Support/Bytes.h"
#include "tests/Support/ImageSigning.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::bytesOf;

class DetachedSignatureTest : public ::testing::Test {
protected:
    test_support::ImageSigning signing;
    std::vector<uint8_t> image = bytesOf("image bytes");
    nlohmann::json document =
        nlohmann::json::parse(signing.signatureText(image, "TEAMONE", "org.example.thing"));
};

TEST_F(DetachedSignatureTest, AFileAsTheToolWritesItReadsBackItsMembers) {
    const auto signature = DetachedSignature::read(bytesOf(document.dump()));
    ASSERT_TRUE(signature.has_value());
    EXPECT_EQ(signature->identifier, "org.example.thing");
    EXPECT_EQ(signature->team, "TEAMONE");
    EXPECT_EQ(signature->signerKey, signing.signerKey());
    EXPECT_EQ(signature->imageSHA256, platform::sha256(std::span<const uint8_t>(image)));
    EXPECT_TRUE(signature->vouchesFor(signature->imageSHA256, signing.anchorKey()));
    EXPECT_FALSE(
        signature->vouchesFor(platform::sha256(std::string_view("other")), signing.anchorKey()));
    EXPECT_FALSE(signature->vouchesFor(signature->imageSHA256, signing.signerKey()))
        << "only the anchor certifies a team";
    EXPECT_EQ(DetachedSignature::pathBeside("/some/where/thing.so"),
              std::filesystem::path("/some/where/thing.so.sig"));
}

TEST_F(DetachedSignatureTest, AnythingButTheDocumentedMembersIsUnreadable) {
    using Edit = std::function<void(nlohmann::json&)>;
    const auto replace = [](const char* member, nlohmann::json value) -> Edit {
        return [member, value](nlohmann::json& json) { json[member] = value; };
    };
    const auto drop = [](const char* member) -> Edit {
        return [member](nlohmann::json& json) { json.erase(member); };
    };
    const std::string digest = document["imageSHA256"];
    std::string upperDigest = digest;
    for (char& digit : upperDigest) {
        digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    }
    const std::string key = document["signerKey"];
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"no identifier", drop("identifier")},
        {"no team", drop("team")},
        {"no signer key", drop("signerKey")},
        {"no certificate", drop("teamCertificate")},
        {"no digest", drop("imageSHA256")},
        {"no signature", drop("signature")},
        {"an empty identifier", replace("identifier", "")},
        {"an empty team", replace("team", "")},
        {"a numeric team", replace("team", 7)},
        {"a null identifier", replace("identifier", nullptr)},
        {"an extra member", replace("comment", "hello")},
        {"a key that is not Base64", replace("signerKey", "not base64!")},
        {"a key without its padding", replace("signerKey", key.substr(0, key.size() - 1))},
        {"a key of 33 bytes", replace("signerKey", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")},
        {"a short certificate", replace("teamCertificate", "AAAA")},
        {"a short signature", replace("signature", "AAAA")},
        {"an upper-case digest", replace("imageSHA256", upperDigest)},
        {"a digest one digit short", replace("imageSHA256", digest.substr(1))},
        {"a digest that is not hexadecimal", replace("imageSHA256", "g" + digest.substr(1))},
        {"an array of the members", [](nlohmann::json& json) { json = nlohmann::json{json}; }},
    };
    for (const auto& c : cases) {
        nlohmann::json edited = document;
        c.edit(edited);
        EXPECT_EQ(DetachedSignature::read(bytesOf(edited.dump())), std::nullopt) << c.what;
    }
    EXPECT_EQ(DetachedSignature::read(bytesOf("not json")), std::nullopt);
    EXPECT_EQ(DetachedSignature::read({}), std::nullopt);
}

TEST_F(DetachedSignatureTest, AFileBeyondTheBoundIsNotRead) {
    const std::string text = document.dump();
    const std::string padded =
        text + std::string(DetachedSignature::maximumFileBytes - text.size(), ' ');
    EXPECT_TRUE(DetachedSignature::read(bytesOf(padded)).has_value()) << "at the bound";
    EXPECT_EQ(DetachedSignature::read(bytesOf(padded + " ")), std::nullopt);
}

} // namespace
} // namespace vorlane
