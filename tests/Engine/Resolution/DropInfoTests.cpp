// The payload of a drop as JSON: the exact written form, round trips, and refusal of missing
// lists, wrong types and strings that are not URLs.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Resolution/DropInfo.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using platform::DecodingError;

DropInfo decodeText(const std::string& text) {
    const nlohmann::json document = platform::JsonReader::parse(text);
    return decodeJson<DropInfo>(platform::JsonReader(document));
}

TEST(DropInfoTests, EmptyDropWritesAllThreeLists) {
    EXPECT_EQ(platform::dumpCompact(toJson(DropInfo{})), R"({"files":[],"items":[],"urls":[]})");
    EXPECT_EQ(decodeText(R"({"files":[],"items":[],"urls":[]})"), DropInfo{});
}

TEST(DropInfoTests, RoundTripKeepsOrderAndItems) {
    const DropInfo info{
        {"file:///home/ada/b.txt", "file:///home/ada/a%20b.txt"},
        {{"windows", ItemIdentity{"window:mail:7"}}, {"apps", ItemIdentity{"app:term"}}},
        {"https://example.org/x?y=1#z", "mailto:ada@example.org"}};
    const std::string text = platform::dumpCompact(toJson(info));
    EXPECT_EQ(text, R"({"files":["file:///home/ada/b.txt","file:///home/ada/a%20b.txt"],)"
                    R"("items":[{"identity":{"token":"window:mail:7"},"sourceID":"windows"},)"
                    R"({"identity":{"token":"app:term"},"sourceID":"apps"}],)"
                    R"("urls":["https://example.org/x?y=1#z","mailto:ada@example.org"]})");
    EXPECT_EQ(decodeText(text), info);
    // Order is part of equality.
    DropInfo swapped = info;
    std::swap(swapped.files[0], swapped.files[1]);
    EXPECT_NE(swapped, info);
}

TEST(DropInfoTests, UrlCheck) {
    struct UrlCase {
        const char* text;
        bool valid;
    };
    const UrlCase cases[] = {
        {"file:///tmp/a", true}, {"https://example.org", true},
        {"x-y.z+1:rest", true},  {"urn:isbn:0451450523", true},
        {"a:%41%7e", true},      {"", false},
        {"no scheme", false},    {"/tmp/a", false},
        {":x", false},           {"1http://a", false},
        {"ht tp://a", false},    {"https://a b", false},
        {"a:%4", false},         {"a:%zz", false},
        {"a:\xC3\xA9", false},   {"a:<b>", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAbsoluteUrl(c.text), c.valid) << c.text;
    }
}

TEST(DropInfoTests, RefusedReads) {
    struct RefusedCase {
        const char* text;
        DecodingError::Kind kind;
        const char* path;
    };
    const RefusedCase cases[] = {
        {R"({"files":[],"items":[]})", DecodingError::Kind::keyNotFound, "urls"},
        {R"({"items":[],"urls":[]})", DecodingError::Kind::keyNotFound, "files"},
        {R"({"files":[],"urls":[]})", DecodingError::Kind::keyNotFound, "items"},
        {R"({"files":"file:///a","items":[],"urls":[]})", DecodingError::Kind::typeMismatch,
         "files"},
        {R"({"files":[],"items":[],"urls":["https://ok","not a url"]})",
         DecodingError::Kind::dataCorrupted, "urls[1]"},
        {R"({"files":[3],"items":[],"urls":[]})", DecodingError::Kind::typeMismatch, "files[0]"},
        {R"({"files":[],"items":[{"sourceID":"s"}],"urls":[]})", DecodingError::Kind::keyNotFound,
         "items[0].identity"},
        {R"({"files":[],"items":[{"identity":{"token":"t"}}],"urls":[]})",
         DecodingError::Kind::keyNotFound, "items[0].sourceID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            decodeText(c.text);
            ADD_FAILURE() << "read succeeded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.what();
            EXPECT_EQ(error.codingPathText(), c.path) << error.what();
        }
    }
}

TEST(DropInfoTests, UnreadableUrlIsNotWritten) {
    const DropInfo info{{}, {}, {"https://ok", "relative/path"}};
    try {
        toJson(info);
        ADD_FAILURE() << "write succeeded";
    } catch (const platform::EncodingError& error) {
        EXPECT_EQ(error.codingPathText(), "urls[1]");
    }
}

} // namespace
} // namespace vorlane
