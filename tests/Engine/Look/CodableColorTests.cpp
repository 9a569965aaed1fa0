// Colours: the settings token both ways (and what it refuses), the JSON object form, and
// equality and hashing under floating-point rules.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Look/CodableColor.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace vorlane {
namespace {

using test_support::decodeFailure;
using test_support::decodeText;

using platform::DecodingError;

bool sameBits(const CodableColor& a, const CodableColor& b) {
    return std::signbit(a.red) == std::signbit(b.red) && a == b;
}

TEST(CodableColorToken, WritesShortestComponentsJoinedByCommas) {
    const std::pair<CodableColor, const char*> cases[] = {
        {{1, 0, 0, 1}, "1.0,0.0,0.0,1.0"},
        {{0.2, 0.4, 0.6, 0.5}, "0.2,0.4,0.6,0.5"},
        {{-0.0, 2, -1, 0.1 + 0.2}, "-0.0,2.0,-1.0,0.30000000000000004"},
        {{1e-7, 100000, 0.0001, 1e300}, "1e-07,100000.0,0.0001,1e+300"},
    };
    for (const auto& [colour, token] : cases) {
        SCOPED_TRACE(token);
        EXPECT_EQ(colour.settingsToken(), token);
        const auto read = CodableColor::fromSettingsToken(token);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(sameBits(*read, colour));
    }
}

TEST(CodableColorToken, EveryFiniteColourReadsBackExactly) {
    const double awkward[] = {0.0,
                              -0.0,
                              1.0 / 3.0,
                              -2.5e-300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              9007199254740993.0,
                              123456.789};
    for (double r : awkward) {
        for (double a : awkward) {
            const CodableColor colour{r, a, -r, a / 2};
            const auto read = CodableColor::fromSettingsToken(colour.settingsToken());
            ASSERT_TRUE(read.has_value()) << colour.settingsToken();
            EXPECT_TRUE(sameBits(*read, colour)) << colour.settingsToken();
        }
    }
}

TEST(CodableColorToken, ReadsFormsTheWriterNeverProducesAsNumbers) {
    const std::pair<const char*, CodableColor> cases[] = {
        {"1,0,0,1", {1, 0, 0, 1}},
        {"2,-1,1e2,.5", {2, -1, 100, 0.5}},
        {"0.25,0.5,0.75,1", {0.25, 0.5, 0.75, 1}},
    };
    for (const auto& [token, colour] : cases) {
        SCOPED_TRACE(token);
        EXPECT_EQ(CodableColor::fromSettingsToken(token), colour);
    }
}

TEST(CodableColorToken, AnythingElseGivesNoColour) {
    const char* tokens[] = {
        "",
        "1,0,0",
        "1,0,0,1,1",
        "1,,0,1",
        ",1,0,0",
        "1,0,0,1,",
        "1,0,0,",
        "1, 0,0,1",
        " 1,0,0,1",
        "1,0,0,1 ",
        "1;0;0;1",
        "red,0,0,1",
        "1,0,0,1x",
        "+1,0,0,1",
        "0x1,0,0,1",
        ",,,",
        // Not finite: such a colour could never be written to JSON.
        "nan,0,0,1",
        "1,inf,0,1",
        "1,0,-inf,1",
        "1,0,0,NaN",
        "1e999,0,0,1",
    };
    for (const char* token : tokens) {
        EXPECT_FALSE(CodableColor::fromSettingsToken(token).has_value()) << '"' << token << '"';
    }
}

TEST(CodableColorJson, RoundTripsOutOfRangeComponentsUnchanged) {
    const CodableColor colour{2, -1, 0.5, -0.0};
    const std::string written = platform::dumpCompact(toJson(colour));
    EXPECT_EQ(written, R"({"alpha":-0.0,"blue":0.5,"green":-1.0,"red":2.0})");
    const auto read = decodeText<CodableColor>(written);
    EXPECT_TRUE(sameBits(read, colour));
    EXPECT_TRUE(std::signbit(read.alpha));
    EXPECT_EQ(decodeText<CodableColor>(R"({"red":1,"green":0,"blue":0,"alpha":1,"name":"red"})"),
              (CodableColor{1, 0, 0, 1}));
}

TEST(CodableColorJson, RequiresAllFourComponentsAsNumbers) {
    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {R"({"red":1,"green":0,"blue":0})", DecodingError::Kind::keyNotFound, "alpha"},
        {R"({"green":0,"blue":0,"alpha":1})", DecodingError::Kind::keyNotFound, "red"},
        {R"({"red":"1","green":0,"blue":0,"alpha":1})", DecodingError::Kind::typeMismatch, "red"},
        {R"({"red":1,"green":0,"blue":null,"alpha":1})", DecodingError::Kind::valueNotFound,
         "blue"},
        {R"([1,0,0,1])", DecodingError::Kind::typeMismatch, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<CodableColor>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

TEST(CodableColorJson, WritingANonFiniteComponentFailsAtThatComponent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<CodableColor, const char*> cases[] = {
        {{nan, 0, 0, 1}, "red"},
        {{0, inf, 0, 1}, "green"},
        {{0, 0, -inf, 1}, "blue"},
        {{0, 0, 0, nan}, "alpha"},
    };
    for (const auto& [colour, path] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(test_support::encodingFailurePath(colour), path);
    }
}

TEST(CodableColor, EqualityAndHashFollowFloatingPointRules) {
    const std::hash<CodableColor> hash;
    const CodableColor zero{0, 0, 0, 1};
    const CodableColor negativeZero{-0.0, 0, -0.0, 1};
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(hash(zero), hash(negativeZero));

    const CodableColor withNaN{std::numeric_limits<double>::quiet_NaN(), 0, 0, 1};
    EXPECT_NE(withNaN, withNaN);

    EXPECT_NE((CodableColor{1, 0, 0, 1}), (CodableColor{0, 1, 0, 1}));
    EXPECT_NE((CodableColor{1, 0, 0, 1}), (CodableColor{1, 0, 0, 0.5}));
    EXPECT_NE(hash(CodableColor{1, 0, 0, 1}), hash(CodableColor{0, 1, 0, 1}));
}

} // namespace
} // namespace vorlane
