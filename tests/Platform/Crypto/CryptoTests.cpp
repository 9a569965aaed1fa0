// SHA-256 against published vectors, Base64 against RFC 4648 vectors and malformed text, and the
// UUID text form.
#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Crypto/Uuid.h"
#include "tests/Support/Bytes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace vorlane::platform;

namespace {

using vorlane::test_support::bytesOf;

TEST(Sha256, MatchesPublishedDigests) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(1, '\0'), "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
    };
    for (const auto& [message, hex] : cases) {
        SCOPED_TRACE(message.substr(0, 16));
        EXPECT_EQ(sha256Hex(message), hex);
        const std::vector<uint8_t> bytes = bytesOf(message);
        EXPECT_EQ(sha256Hex(std::span<const uint8_t>(bytes)), hex);
        EXPECT_EQ(sha256(message), sha256(std::span<const uint8_t>(bytes)));
    }
}

TEST(Sha256, RawDigestHoldsTheBytesTheHexSpells) {
    const Sha256Digest digest = sha256("abc");
    EXPECT_EQ(digest.front(), 0xba);
    EXPECT_EQ(digest[1], 0x78);
    EXPECT_EQ(digest.back(), 0xad);
    const Sha256Digest empty = sha256(std::span<const uint8_t>());
    EXPECT_EQ(empty.front(), 0xe3);
    EXPECT_EQ(empty.back(), 0x55);
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(encoded);
        const std::vector<uint8_t> bytes = bytesOf(plain);
        EXPECT_EQ(base64Encode(bytes), encoded);
        const auto decoded = base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
    std::vector<uint8_t> all;
    for (int value = 0; value < 256; ++value) {
        all.push_back(static_cast<uint8_t>(value));
    }
    for (std::size_t length = 0; length <= all.size(); length += (length < 8 ? 1 : 37)) {
        SCOPED_TRACE(length);
        // Start at different offsets so each value meets each position within a group.
        const std::vector<uint8_t> bytes(all.end() - static_cast<std::ptrdiff_t>(length),
                                         all.end());
        const std::string text = base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(base64Decode(text), bytes);
    }
    EXPECT_EQ(base64Decode(base64Encode(all)), all);
}

TEST(Base64, RefusesMalformedText) {
    const std::vector<std::string> cases{
        "Zg",                    // padding missing
        "Zg=",                   // length not a multiple of four
        "Zm9v=",                 // stray padding after a full group
        "Zh==",                  // unused bits not zero
        "Zm9=",                  // unused bits not zero, one padding character
        "Z===",                  // three padding characters
        "====",                  // padding only
        "Zg==Zg==",              // padding before the end
        "Zg=a",                  // character after padding
        "=Zg=",                  // padding first
        "Zm-_",                  // URL-safe alphabet
        "Zm9v\n",                // line break
        "Zm9v YmFy",             // space between groups
        " Zm9",                  // leading space
        "Zm9\xc3",               // byte outside the alphabet
        std::string("Zm\0v", 4), // embedded NUL
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(base64Decode(text).has_value());
    }
}

TEST(Uuid, MakesUpperCaseRandomVersionFourText) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string text = makeUuidString();
        ASSERT_EQ(text.size(), 36u);
        ASSERT_TRUE(isUuidString(text)) << text;
        ASSERT_EQ(text.find_first_of("abcdef"), std::string::npos) << text;
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Uuid, RecognisesOnlyTheHyphenatedForm) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", true},
        {"e621e1f8-c36c-495a-93fc-0c247a3e6e5f", true},
        {"E621e1f8-C36C-495a-93FC-0c247A3E6E5F", true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"", false},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5", false},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", false},
        {"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", false},
        {"urn:uuid:E621E1F8-C36C-495A-93FC-0C247A3E6E5F", false},
        {"E621E1F8C36C495A93FC0C247A3E6E5F", false},
        {"E621E1F8-C36C-495A-93FC0-C247A3E6E5F", false},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5G", false},
        {"E621E1F8 C36C 495A 93FC 0C247A3E6E5F", false},
        {" E621E1F8-C36C-495A-93FC-0C247A3E6E5", false},
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(isUuidString(text), valid);
    }
}

} // namespace
