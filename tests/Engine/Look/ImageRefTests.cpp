// Image references: the case-object form with its per-case payload label, the quoted case
// error, and equality by case and text.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Look/ImageRef.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>

namespace vorlane {
namespace {

using test_support::decodeFailure;
using test_support::decodeText;

using platform::DecodingError;

TEST(ImageRefJson, EachCaseCarriesItsPayloadUnderItsLabel) {
    const std::pair<ImageRef, const char*> cases[] = {
        {ImageRef::asset("Trash"), R"({"asset":{"_0":"Trash"}})"},
        {ImageRef::systemSymbol("photo"), R"({"systemSymbol":{"_0":"photo"}})"},
        {ImageRef::hostImage("folder:/Users/a"), R"({"hostImage":{"token":"folder:/Users/a"}})"},
        {ImageRef::file("ab12"), R"({"file":{"hash":"ab12"}})"},
        {ImageRef::asset(""), R"({"asset":{"_0":""}})"},
    };
    for (const auto& [image, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::dumpCompact(toJson(image)), text);
        EXPECT_EQ(decodeText<ImageRef>(text), image);
    }
    // Payload texts are kept exactly.
    EXPECT_EQ(decodeText<ImageRef>(R"({"file":{"hash":"  AB "}})").text(), "  AB ");
}

TEST(ImageRefJson, MembersThatNameNoCaseAreIgnored) {
    EXPECT_EQ(decodeText<ImageRef>(R"({"asset":{"_0":"a","x":1},"image":{"_0":"b"}})"),
              ImageRef::asset("a"));
}

TEST(ImageRefJson, RefusesMalformedReferences) {
    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
        const char* description;
    };
    const char* const kKeys = "Invalid number of keys found, expected one.";
    const Case cases[] = {
        {R"({})", DecodingError::Kind::typeMismatch, "", kKeys},
        {R"({"asset":{"_0":"a"},"file":{"hash":"h"}})", DecodingError::Kind::typeMismatch, "",
         kKeys},
        {R"({"Asset":{"_0":"a"}})", DecodingError::Kind::typeMismatch, "", kKeys},
        {R"({"hostImage":{"_0":"t"}})", DecodingError::Kind::keyNotFound, "hostImage.token",
         nullptr},
        {R"({"file":{"_0":"h"}})", DecodingError::Kind::keyNotFound, "file.hash", nullptr},
        {R"({"asset":{"_0":3}})", DecodingError::Kind::typeMismatch, "asset._0", nullptr},
        {R"({"asset":"a"})", DecodingError::Kind::typeMismatch, "asset", nullptr},
        {R"("photo")", DecodingError::Kind::typeMismatch, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<ImageRef>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
        if (c.description) {
            EXPECT_EQ(error.debugDescription(), c.description);
            EXPECT_EQ(error.expectedType(), "ImageRef");
        }
    }
}

TEST(ImageRef, EqualOnlyForTheSameCaseAndText) {
    const ImageRef all[] = {ImageRef::asset("x"), ImageRef::systemSymbol("x"),
                            ImageRef::hostImage("x"), ImageRef::file("x"), ImageRef::asset("y")};
    for (std::size_t i = 0; i < std::size(all); ++i) {
        for (std::size_t j = 0; j < std::size(all); ++j) {
            EXPECT_EQ(all[i] == all[j], i == j) << i << " vs " << j;
        }
    }
    const std::unordered_set<ImageRef> set(std::begin(all), std::end(all));
    EXPECT_EQ(set.size(), std::size(all));
    EXPECT_EQ(std::hash<ImageRef>{}(ImageRef::file("h")),
              std::hash<ImageRef>{}(ImageRef::file("h")));
}

} // namespace
} // namespace vorlane
