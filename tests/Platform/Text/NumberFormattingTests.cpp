// Number text for displays and logs (fixed and "%g" forms) and the reader of C's literal syntax,
// checked against the C library in the C locale and under a comma-decimal process locale.
#include "Platform/Text/NumberText.h"
#include "tests/Support/CommaDecimalLocale.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using test_support::inf;
using test_support::nan;

struct FormatCase {
    double value;
    int digits;
    const char* text;
};

TEST(FormatFixed, WritesTheGivenNumberOfDecimals) {
    const std::vector<FormatCase> cases = {
        {1.5, 2, "1.50"},
        {0.0, 2, "0.00"},
        {-0.0, 1, "-0.0"},
        {-0.04, 1, "-0.0"},
        {123.456, 1, "123.5"},
        {1234567.891, 2, "1234567.89"},
        {1e21, 0, "1000000000000000000000"},
        // Rounding works on the exact binary value, ties to even.
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {0.05, 1, "0.1"}, // 0.05000000000000000277
        {0.15, 1, "0.1"}, // 0.14999999999999999445
        {-1.005, 2, "-1.00"},
        {0.1, 20, "0.10000000000000000555"},
        // A negative count counts as zero.
        {7.25, -3, "7"},
        {inf, 2, "inf"},
        {-inf, 2, "-inf"},
        {nan, 2, "nan"},
        {-nan, 2, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.digits), c.text) << c.text;
    }
}

TEST(FormatGeneral, WritesSignificantDigitsAsPercentGDoes) {
    const std::vector<FormatCase> cases = {
        {0.1, 6, "0.1"},
        {0.0, 6, "0"},
        {-0.0, 6, "-0"},
        {1e6, 6, "1e+06"},
        {123456.0, 6, "123456"},
        {123456.7, 6, "123457"},
        {1234567.0, 6, "1.23457e+06"},
        {0.0001, 6, "0.0001"},
        {1.5e-5, 6, "1.5e-05"},
        {100.0, 1, "1e+02"},
        {123.456, 4, "123.5"},
        {1.0 / 3.0, 17, "0.33333333333333331"},
        {-2.5e-300, 3, "-2.5e-300"},
        // A precision below one counts as one.
        {2.5, 0, "2"},
        {35.0, -1, "4e+01"},
        {inf, 6, "inf"},
        {-inf, 6, "-inf"},
        {nan, 6, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatGeneral(c.value, c.digits), c.text) << c.text;
    }
}

std::string printfText(const char* format, int digits, double value) {
    std::vector<char> buffer(2048);
    const int length = std::snprintf(buffer.data(), buffer.size(), format, digits, value);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The C library's printf in the C locale is the reference: random bit patterns cover every
// exponent and both signs, ordinary values cover what displays show.
TEST(NumberFormatting, AgreesWithPrintfInTheCLocale) {
    ASSERT_STREQ(std::localeconv()->decimal_point, ".");
    std::vector<double> values = {0.5, 1.5, 2.5, 1e-7, 123456789.0, 9.995, 0.045};
    std::mt19937_64 bits(20240612);
    for (int i = 0; i < 4000; ++i) {
        const double value = std::bit_cast<double>(bits());
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    std::mt19937_64 ordinary(11);
    std::uniform_real_distribution<double> sizes(-5000.0, 5000.0);
    for (int i = 0; i < 4000; ++i) {
        values.push_back(sizes(ordinary));
    }

    int failures = 0;
    for (std::size_t i = 0; i < values.size() && failures < 10; ++i) {
        const double value = values[i];
        const int digits = static_cast<int>(i % 18);
        const std::string fixed = formatFixed(value, digits);
        if (fixed != printfText("%.*f", digits, value)) {
            ++failures;
            ADD_FAILURE() << "fixed " << digits << ": " << fixed;
        }
        const int precision = digits + 1;
        const std::string general = formatGeneral(value, precision);
        if (general != printfText("%.*g", precision, value)) {
            ++failures;
            ADD_FAILURE() << "general " << precision << ": " << general;
        }
    }
}

struct CParseCase {
    std::string text;
    std::optional<double> value;
};

TEST(ParseCFloatingPoint, ReadsWholeCLiterals) {
    const std::vector<CParseCase> cases = {
        {"0.5", 0.5},
        {"+0.5", 0.5},
        {"-2", -2.0},
        {"5.", 5.0},
        {".5", 0.5},
        {"2.5E2", 250.0},
        {"0x1A", 26.0},
        {"0x1p-2", 0.25},
        {"-0x1p3", -8.0},
        {"inf", inf},
        {"Infinity", inf},
        {"-INF", -inf},
        // Beyond the range of a double: infinity, or zero.
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
        // Refused: empty, blanks, a decimal comma, words, a sign alone, a NUL inside.
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"\t1", std::nullopt},
        {"1 ", std::nullopt},
        {"1\n", std::nullopt},
        {"1,5", std::nullopt},
        {"50%", std::nullopt},
        {"half", std::nullopt},
        {"-", std::nullopt},
        {std::string("0.5\0"
                     "7",
                     5),
         std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseCFloatingPoint(c.text), c.value) << "for \"" << c.text << "\"";
    }
    const auto nan = parseCFloatingPoint("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    const auto negativeZero = parseCFloatingPoint("-0");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(*negativeZero));
}

class NumberFormattingUnderCommaLocale : public test_support::CommaDecimalLocale {};

TEST_F(NumberFormattingUnderCommaLocale, WritesAndReadsDecimalPoints) {
    // The locale really is in force: the C library now writes and reads the comma.
    ASSERT_EQ(printfText("%.*f", 1, 1.5), "1,5");
    ASSERT_EQ(std::strtod("0,5", nullptr), 0.5);

    EXPECT_EQ(formatFixed(1.5, 2), "1.50");
    EXPECT_EQ(formatFixed(-1234.5678, 3), "-1234.568");
    EXPECT_EQ(formatGeneral(1234.5, 6), "1234.5");
    EXPECT_EQ(formatGeneral(1.5e-5, 3), "1.5e-05");
    EXPECT_EQ(parseCFloatingPoint("0.75"), 0.75);
    EXPECT_EQ(parseCFloatingPoint("0x1.8p1"), 3.0);
    EXPECT_EQ(parseCFloatingPoint("0,75"), std::nullopt);
}

} // namespace
} // namespace vorlane::platform
