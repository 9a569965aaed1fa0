// Meters: the fraction's clamp on making and on reading (NaN kept), the JSON form that writes
// the clamped value, refusals, and equality and hashing.
#include "Engine/Look/CodableMeter.h"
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

using platform::DecodingError;
using test_support::decodeFailure;
using test_support::decodeText;

constexpr CodableColor kGreen{0, 1, 0, 1};

TEST(CodableMeter, MakingClampsTheFractionIntoZeroToOne) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> cases[] = {
        {-0.5, 0}, {1.5, 1}, {0, 0},           {1, 1},       {0.25, 0.25},
        {-inf, 0}, {inf, 1}, {1e-300, 1e-300}, {-1e-300, 0},
    };
    for (const auto& [given, held] : cases) {
        SCOPED_TRACE(given);
        const CodableMeter meter(given, kGreen);
        EXPECT_EQ(meter.fraction(), held);
        EXPECT_EQ(meter.tint(), kGreen);
    }
    // Negative zero is "at or below 0" and comes out as plain zero.
    EXPECT_FALSE(std::signbit(CodableMeter(-0.0, kGreen).fraction()));
    // NaN passes both tests unchanged.
    EXPECT_TRUE(std::isnan(CodableMeter(std::nan(""), kGreen).fraction()));
}

TEST(CodableMeterJson, ReadingClampsAndWritesTheClampedFraction) {
    const std::string tint = R"("tint":{"alpha":1.0,"blue":0.0,"green":1.0,"red":0.0})";
    const std::pair<const char*, const char*> cases[] = {
        {"2", "1.0"}, {"-0.5", "0.0"}, {"-0.0", "0.0"}, {"0.5", "0.5"}, {"1", "1.0"},
    };
    for (const auto& [input, written] : cases) {
        SCOPED_TRACE(input);
        const auto meter =
            decodeText<CodableMeter>(std::string(R"({"fraction":)") + input + "," + tint + "}");
        EXPECT_EQ(platform::dumpCompact(toJson(meter)),
                  std::string(R"({"fraction":)") + written + "," + tint + "}");
    }
}

TEST(CodableMeterJson, RefusesMissingAndMistypedMembers) {
    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {R"({"tint":{"red":0,"green":1,"blue":0,"alpha":1}})", DecodingError::Kind::keyNotFound,
         "fraction"},
        {R"({"fraction":0.5})", DecodingError::Kind::keyNotFound, "tint"},
        {R"({"fraction":true,"tint":{"red":0,"green":1,"blue":0,"alpha":1}})",
         DecodingError::Kind::typeMismatch, "fraction"},
        {R"({"fraction":0.5,"tint":{"red":0,"green":1,"alpha":1}})",
         DecodingError::Kind::keyNotFound, "tint.blue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<CodableMeter>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

TEST(CodableMeter, EqualityAndHashingCoverBothFields) {
    const CodableMeter meter(0.5, kGreen);
    EXPECT_EQ(meter, CodableMeter(0.5, kGreen));
    EXPECT_EQ(std::hash<CodableMeter>{}(meter), std::hash<CodableMeter>{}({0.5, kGreen}));
    // Values that clamp to the same fraction are the same meter.
    EXPECT_EQ(CodableMeter(3, kGreen), CodableMeter(1, kGreen));
    const CodableMeter others[] = {{0.75, kGreen}, {0.5, CodableColor{0, 1, 0, 0.5}}};
    for (const auto& other : others) {
        EXPECT_NE(meter, other);
        EXPECT_NE(std::hash<CodableMeter>{}(meter), std::hash<CodableMeter>{}(other));
    }
}

TEST(CodableMeterJson, WritingANonFiniteNumberFailsAtItsPath) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<CodableMeter, const char*> cases[] = {
        {{nan, kGreen}, "fraction"},
        {{0.5, CodableColor{0, 1, 0, std::numeric_limits<double>::infinity()}}, "tint.alpha"},
    };
    for (const auto& [meter, path] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(test_support::encodingFailurePath(meter), path);
    }
}

} // namespace
} // namespace vorlane
