// Borders: the two-member JSON form, unclamped widths, refusals, and equality and hashing that
// treat zero and negative zero alike.
#include "Engine/Look/CodableBorder.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace vorlane {
namespace {

using platform::DecodingError;
using test_support::decodeFailure;
using test_support::decodeText;

constexpr CodableColor kRed{1, 0, 0, 1};

TEST(CodableBorderJson, WritesBothMembersAndKeepsNegativeWidths) {
    const CodableBorder border{kRed, -3};
    const std::string text =
        R"({"color":{"alpha":1.0,"blue":0.0,"green":0.0,"red":1.0},"width":-3.0})";
    EXPECT_EQ(platform::dumpCompact(toJson(border)), text);
    const auto read = decodeText<CodableBorder>(text);
    EXPECT_EQ(read, border);
    EXPECT_EQ(read.width, -3);
    // Other members are ignored.
    EXPECT_EQ(decodeText<CodableBorder>(
                  R"({"color":{"red":1,"green":0,"blue":0,"alpha":1},"width":0,"style":"dashed"})"),
              (CodableBorder{kRed, 0}));
}

TEST(CodableBorderJson, RefusesMissingAndMistypedMembers) {
    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {R"({"width":1})", DecodingError::Kind::keyNotFound, "color"},
        {R"({"color":{"red":1,"green":0,"blue":0,"alpha":1}})", DecodingError::Kind::keyNotFound,
         "width"},
        {R"({"color":{"red":1,"green":0,"blue":0},"width":1})", DecodingError::Kind::keyNotFound,
         "color.alpha"},
        {R"({"color":{"red":1,"green":0,"blue":0,"alpha":1},"width":"2"})",
         DecodingError::Kind::typeMismatch, "width"},
        {R"({"color":"red","width":1})", DecodingError::Kind::typeMismatch, "color"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<CodableBorder>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

TEST(CodableBorder, EqualityAndHashingTreatNegativeZeroAsZero) {
    const CodableBorder zero{kRed, 0.0};
    const CodableBorder negativeZero{kRed, -0.0};
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<CodableBorder>{}(zero), std::hash<CodableBorder>{}(negativeZero));
    EXPECT_NE(zero, (CodableBorder{kRed, 1}));
    EXPECT_NE(zero, (CodableBorder{CodableColor{1, 0, 0, 0.5}, 0}));
    EXPECT_NE(std::hash<CodableBorder>{}(zero), std::hash<CodableBorder>{}({kRed, 1}));
    EXPECT_NE(std::hash<CodableBorder>{}(zero),
              std::hash<CodableBorder>{}({CodableColor{1, 0, 0, 0.5}, 0}));
}

TEST(CodableBorderJson, WritingANonFiniteNumberFailsAtItsPath) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<CodableBorder, const char*> cases[] = {
        {{kRed, inf}, "width"},
        {{kRed, nan}, "width"},
        {{CodableColor{1, nan, 0, 1}, 1}, "color.green"},
    };
    for (const auto& [border, path] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(test_support::encodingFailurePath(border), path);
    }
}

} // namespace
} // namespace vorlane
