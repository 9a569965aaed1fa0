// Number text: shortest round-trip writing of doubles and strict, locale-independent reading.
#include "Platform/Text/NumberText.h"
#include "tests/Support/CommaDecimalLocale.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using test_support::inf;
using test_support::nan;

struct ShortestTextCase {
    double value;
    const char* text;
};

TEST(NumberTextFormat, WritesShortestTextWithFractionOrExponent) {
    const std::vector<ShortestTextCase> cases = {
        // Whole numbers keep ".0".
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {-1.0, "-1.0"},
        {100000.0, "100000.0"},
        {1440.0, "1440.0"},
        {1e15, "1000000000000000.0"},
        // Fractions in their shortest round-trip digits.
        {0.1, "0.1"},
        {12.5, "12.5"},
        {-1.5, "-1.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456.789, "123456.789"},
        {1.0 / 3.0, "0.3333333333333333"},
        // The lower end of fixed notation and just below it.
        {1e-4, "0.0001"},
        {-1e-4, "-0.0001"},
        {std::nextafter(1e-4, 0.0), "9.999999999999999e-05"},
        {1e-5, "1e-05"},
        {1.5e-7, "1.5e-07"},
        // The upper end: fixed below 2^53, scientific from 2^53 on.
        {9007199254740991.0, "9007199254740991.0"},
        {-9007199254740991.0, "-9007199254740991.0"},
        {9007199254740992.0, "9.007199254740992e+15"},
        {9007199254740994.0, "9.007199254740994e+15"},
        {1e16, "1e+16"},
        {1e300, "1e+300"},
        {-2.5e100, "-2.5e+100"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        // Smallest normal and subnormals.
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-std::numeric_limits<double>::denorm_min(), "-5e-324"},
        {std::nextafter(std::numeric_limits<double>::min(), 0.0), "2.225073858507201e-308"},
        // Not finite.
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDouble(c.value), c.text) << "for " << c.text;
    }
}

struct ParseDoubleCase {
    const char* text;
    std::optional<double> value;
};

TEST(NumberTextParse, ReadsWholeTextInTheCLocaleForm) {
    const std::vector<ParseDoubleCase> cases = {
        {"1.0", 1.0},
        {"1", 1.0},
        {"-2.5", -2.5},
        {"0.1", 0.1},
        {"1440.0", 1440.0},
        {".5", 0.5},
        {"1e-05", 1e-5},
        {"9.007199254740994e+15", 9007199254740994.0},
        {"1E3", 1000.0},
        {"5e-324", std::numeric_limits<double>::denorm_min()},
        {"1.7976931348623157e+308", std::numeric_limits<double>::max()},
        {"inf", inf},
        {"-inf", -inf},
        // Refused: empty, blanks, signs and separators from_chars does not take, trailing text,
        // hexadecimal, and values beyond the range of a double.
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"\t1", std::nullopt},
        {"+1", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5x", std::nullopt},
        {"1e", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"0x10", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1e-400", std::nullopt},
        {"1.0\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDouble(c.text);
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << "for \"" << c.text << "\"";
        if (parsed) {
            EXPECT_EQ(*parsed, *c.value) << "for \"" << c.text << "\"";
        }
    }
}

TEST(NumberTextParse, KeepsTheSignOfZeroAndReadsNaN) {
    const auto negativeZero = parseDouble("-0.0");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_EQ(*negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(*negativeZero));

    const auto positiveZero = parseDouble("0.0");
    ASSERT_TRUE(positiveZero.has_value());
    EXPECT_FALSE(std::signbit(*positiveZero));

    const auto nan = parseDouble("nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

struct ParseIntCase {
    const char* text;
    std::optional<std::int64_t> value;
};

TEST(NumberTextParse, ReadsInt64AndRefusesOverflow) {
    const std::vector<ParseIntCase> cases = {
        {"0", 0},
        {"-0", 0},
        {"42", 42},
        {"-42", -42},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x1", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseInt64(c.text), c.value) << "for \"" << c.text << "\"";
    }
}

// Every finite double, written and read back, is the same bits; the text never looks like an
// integer. Random bit patterns cover every exponent, subnormals and both signs.
TEST(NumberTextRoundTrip, EveryDoubleReadsBackBitForBit) {
    std::vector<double> values = {
        0.0,
        -0.0,
        1e-4,
        std::nextafter(1e-4, 0.0),
        9007199254740991.0,
        9007199254740992.0,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        std::nextafter(std::numeric_limits<double>::min(), 0.0),
        inf,
        -inf,
    };
    std::mt19937_64 bits(20240611);
    for (int i = 0; i < 200000; ++i) {
        const double value = std::bit_cast<double>(bits());
        if (!std::isnan(value)) {
            values.push_back(value);
        }
    }
    // Values of ordinary size, as lengths and scalars are.
    std::mt19937_64 ordinary(7);
    std::uniform_real_distribution<double> lengths(-5000.0, 5000.0);
    for (int i = 0; i < 50000; ++i) {
        values.push_back(lengths(ordinary));
        values.push_back(std::round(lengths(ordinary) * 100.0) / 100.0);
    }

    int failures = 0;
    for (double value : values) {
        const std::string text = formatDouble(value);
        const auto back = parseDouble(text);
        const bool same = back.has_value() && std::bit_cast<std::uint64_t>(*back) ==
                                                  std::bit_cast<std::uint64_t>(value);
        const bool marked = text.find_first_of(".ein") != std::string::npos;
        if (!same || !marked) {
            ADD_FAILURE() << "text \"" << text << "\" for bits " << std::hex
                          << std::bit_cast<std::uint64_t>(value);
            if (++failures > 10) {
                break;
            }
        }
    }
}

// The process locale (Qt sets it from the environment) must change nothing.
class NumberTextUnderCommaLocale : public test_support::CommaDecimalLocale {};

TEST_F(NumberTextUnderCommaLocale, WritesAndReadsDecimalPoints) {
    // The locale really is in force: the C library now reads the comma.
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);

    EXPECT_EQ(formatDouble(1.5), "1.5");
    EXPECT_EQ(formatDouble(1234567.25), "1234567.25");
    EXPECT_EQ(formatDouble(1e-5), "1e-05");
    EXPECT_EQ(parseDouble("1.5"), 1.5);
    EXPECT_EQ(parseDouble("1e-05"), 1e-5);
    EXPECT_EQ(parseDouble("1,5"), std::nullopt);
    EXPECT_EQ(parseDouble("1.234,5"), std::nullopt);
    EXPECT_EQ(parseInt64("1234567"), 1234567);
    EXPECT_EQ(parseInt64("1.234"), std::nullopt);
    for (double value : {0.1, -2.75, 1440.0, 9007199254740994.0, 5e-324}) {
        EXPECT_EQ(parseDouble(formatDouble(value)), value) << formatDouble(value);
    }
}

} // namespace
} // namespace vorlane::platform
