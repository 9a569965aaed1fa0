// Resolving a setting's stored text into the value its control shows, with the fall-backs to the
// declared default, and the clamping of continuous sliders.
#include "Engine/Configuration/SettingsControls.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

using namespace vorlane;

namespace {

using test_support::inf;
using test_support::nan;

using Stored = std::optional<std::string>;

SettingsToggle toggle(bool defaultValue) {
    return SettingsToggle{"Show clock", {}, std::nullopt, defaultValue, std::nullopt, {"clock"}};
}

SettingsContinuousSlider slider(double min, double max, double defaultValue) {
    return SettingsContinuousSlider{"Opacity",    {},  min,          max,          0.1,
                                    defaultValue, "%", std::nullopt, std::nullopt, {"opacity"}};
}

struct ToggleCase {
    const char* name;
    bool defaultValue;
    Stored stored;
    bool resolved;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsToggleResolution : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(SettingsToggleResolution, ReadsOnlyExactTruthWords) {
    const ToggleCase& c = GetParam();
    EXPECT_EQ(toggle(c.defaultValue).resolvedValue(c.stored), c.resolved);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsToggleResolution,
    ::testing::Values(ToggleCase{"AbsentGivesDefaultTrue", true, std::nullopt, true},
                      ToggleCase{"AbsentGivesDefaultFalse", false, std::nullopt, false},
                      ToggleCase{"TrueOverDefaultFalse", false, "true", true},
                      ToggleCase{"FalseOverDefaultTrue", true, "false", false},
                      ToggleCase{"DigitOneIsNotTrue", false, "1", false},
                      ToggleCase{"DigitOneGivesDefault", true, "1", true},
                      ToggleCase{"DigitZeroGivesDefault", true, "0", true},
                      ToggleCase{"CapitalFalseGivesDefault", true, "FALSE", true},
                      ToggleCase{"CapitalTrueGivesDefault", false, "True", false},
                      ToggleCase{"PaddedFalseGivesDefault", true, " false", true},
                      ToggleCase{"EmptyGivesDefault", true, "", true},
                      ToggleCase{"YesGivesDefault", false, "yes", false}),
    [](const auto& info) { return info.param.name; });

TEST(SettingsChoiceResolution, PickersAndSlidersKeepAnyStoredText) {
    const SettingsPicker picker{"Size",      {},           {{"Small", "s"}, {"Large", "l"}},
                                "s",         std::nullopt, std::nullopt,
                                {"size", {}}};
    const SettingsSlider stops{"Delay",      {},           {{"0", "None"}, {"250", "Short"}},
                               "250",        std::nullopt, std::nullopt,
                               {"delay", {}}};
    for (const Stored& stored : {Stored{"l"}, Stored{"medium"}, Stored{""}, Stored{"Large"}}) {
        EXPECT_EQ(picker.resolvedValue(stored), *stored);
    }
    for (const Stored& stored : {Stored{"0"}, Stored{"125"}, Stored{""}, Stored{"Short"}}) {
        EXPECT_EQ(stops.resolvedValue(stored), *stored);
    }
    EXPECT_EQ(picker.resolvedValue(std::nullopt), "s");
    EXPECT_EQ(stops.resolvedValue(std::nullopt), "250");
}

struct ContinuousCase {
    const char* name;
    double min;
    double max;
    double defaultValue;
    Stored stored;
    double resolved;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ContinuousCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsContinuousSliderResolution : public ::testing::TestWithParam<ContinuousCase> {};

TEST_P(SettingsContinuousSliderResolution, ReadsWholeCNumbersAndClamps) {
    const ContinuousCase& c = GetParam();
    const double resolved = slider(c.min, c.max, c.defaultValue).resolvedValue(c.stored);
    EXPECT_EQ(resolved, c.resolved);
    EXPECT_EQ(std::signbit(resolved), std::signbit(c.resolved));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsContinuousSliderResolution,
    ::testing::Values(ContinuousCase{"AbsentGivesDefault", 0, 1, 0.25, std::nullopt, 0.25},
                      ContinuousCase{"AbsentDefaultIsClampedDown", 0, 1, 2, std::nullopt, 1},
                      ContinuousCase{"AbsentDefaultIsClampedUp", 0, 1, -3, std::nullopt, 0},
                      ContinuousCase{"Decimal", 0, 1, 0.25, "0.5", 0.5},
                      ContinuousCase{"WholeNumber", 0, 10, 1, "7", 7},
                      ContinuousCase{"BetweenStepsIsKept", 0, 1, 0, "0.123", 0.123},
                      ContinuousCase{"LeadingPlus", 0, 1, 0.25, "+0.5", 0.5},
                      ContinuousCase{"LeadingMinus", -1, 1, 0, "-0.5", -0.5},
                      ContinuousCase{"Exponent", 0, 1, 0, "5e-1", 0.5},
                      ContinuousCase{"CapitalExponent", 0, 1000, 0, "2.5E2", 250},
                      ContinuousCase{"LeadingDot", 0, 1, 0, ".5", 0.5},
                      ContinuousCase{"TrailingDot", 0, 10, 0, "5.", 5},
                      ContinuousCase{"Hexadecimal", 0, 100, 0, "0x1A", 26},
                      ContinuousCase{"HexadecimalWithExponent", 0, 1, 0, "0x1p-2", 0.25},
                      ContinuousCase{"NegativeZeroIsKept", -1, 1, 0.5, "-0", -0.0},
                      ContinuousCase{"AboveMaxIsMax", 0, 1, 0.25, "1.5", 1},
                      ContinuousCase{"BelowMinIsMin", 0, 1, 0.25, "-2", 0},
                      ContinuousCase{"MaxItself", 0, 1, 0.25, "1", 1},
                      ContinuousCase{"NotANumberIsMin", 0, 1, 0.25, "nan", 0},
                      ContinuousCase{"NotANumberAnyCaseIsMin", 2, 3, 2.5, "NaN", 2},
                      ContinuousCase{"InfinityIsMax", 0, 1, 0.25, "inf", 1},
                      ContinuousCase{"LongInfinityWordIsMax", 0, 1, 0.25, "Infinity", 1},
                      ContinuousCase{"NegativeInfinityIsMin", 0, 1, 0.25, "-inf", 0},
                      ContinuousCase{"OverflowIsMax", 0, 1, 0.25, "1e400", 1},
                      ContinuousCase{"EmptyGivesDefault", 0, 1, 0.25, "", 0.25},
                      ContinuousCase{"LeadingBlankGivesDefault", 0, 1, 0.25, " 0.5", 0.25},
                      ContinuousCase{"LeadingTabGivesDefault", 0, 1, 0.25, "\t0.5", 0.25},
                      ContinuousCase{"TrailingBlankGivesDefault", 0, 1, 0.25, "0.5 ", 0.25},
                      ContinuousCase{"TrailingNewlineGivesDefault", 0, 1, 0.25, "0.5\n", 0.25},
                      ContinuousCase{"DecimalCommaGivesDefault", 0, 1, 0.25, "0,5", 0.25},
                      ContinuousCase{"UnitSuffixGivesDefault", 0, 100, 25, "50%", 25},
                      ContinuousCase{"WordGivesDefault", 0, 1, 0.25, "half", 0.25},
                      ContinuousCase{"SignAloneGivesDefault", 0, 1, 0.25, "-", 0.25},
                      ContinuousCase{"EmbeddedNulGivesDefault", 0, 1, 0.25,
                                     std::string("0.5\0"
                                                 "7",
                                                 5),
                                     0.25},
                      // The fall-back default is clamped like a stored value.
                      ContinuousCase{"UnreadableFallsBackToClampedDefault", 0, 1, 2, "x", 1},
                      // A reversed band is empty: every value gives its lower end.
                      ContinuousCase{"ReversedBandGivesMin", 1, 0, 0.5, "0.5", 1},
                      ContinuousCase{"ReversedBandDefaultGivesMin", 1, 0, 0.5, std::nullopt, 1},
                      // A NaN bound sets no limit on its side, and nothing resolves to NaN.
                      ContinuousCase{"NaNMaxSetsNoUpperLimit", 0, nan, 0.5, "5", 5},
                      ContinuousCase{"NaNMaxStillHasMin", 0, nan, 0.5, "-5", 0},
                      ContinuousCase{"NaNDefaultWithNaNMaxIsMin", 0, nan, nan, std::nullopt, 0},
                      ContinuousCase{"NaNMinWithNaNStoredIsMax", nan, 1, 0.5, "nan", 1},
                      ContinuousCase{"InfiniteBandKeepsInfinity", -inf, inf, 0, "inf", inf}),
    [](const auto& info) { return info.param.name; });

// A process locale with a decimal comma must not change how stored numbers read.
class SettingsContinuousSliderUnderCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr &&
                std::string(std::localeconv()->decimal_point) == ",") {
                return;
            }
        }
        std::setlocale(LC_ALL, saved_.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(SettingsContinuousSliderUnderCommaLocale, ReadsDecimalPointsOnly) {
    ASSERT_EQ(std::strtod("0,5", nullptr), 0.5); // the locale really is in force
    const SettingsContinuousSlider control = slider(0, 1, 0.25);
    EXPECT_EQ(control.resolvedValue("0.75"), 0.75);
    EXPECT_EQ(control.resolvedValue("0,75"), 0.25);
}

struct ColorCase {
    const char* name;
    Stored stored;
    CodableColor resolved;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsColorResolution : public ::testing::TestWithParam<ColorCase> {};

constexpr CodableColor kDefaultColor{0.2, 0.4, 0.6, 0.8};

TEST_P(SettingsColorResolution, ReadsSettingsTokensOrFallsBack) {
    const ColorCase& c = GetParam();
    const SettingsColor control{"Tint", {}, kDefaultColor, std::nullopt, std::nullopt, {"tint"}};
    EXPECT_EQ(control.resolvedValue(c.stored), c.resolved);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsColorResolution,
    ::testing::Values(ColorCase{"AbsentGivesDefault", std::nullopt, kDefaultColor},
                      ColorCase{"OpaqueRed", "1,0,0,1", CodableColor{1, 0, 0, 1}},
                      ColorCase{"WrittenToken", "1.0,0.5,0.25,1.0", CodableColor{1, 0.5, 0.25, 1}},
                      ColorCase{"OutOfRangeComponentsAreKept", "2,-1,0,1",
                                CodableColor{2, -1, 0, 1}},
                      ColorCase{"ThreeNumbersGiveDefault", "1,0,0", kDefaultColor},
                      ColorCase{"FiveNumbersGiveDefault", "1,0,0,1,1", kDefaultColor},
                      ColorCase{"EmptyPieceGivesDefault", "1,,0,1", kDefaultColor},
                      ColorCase{"BlankGivesDefault", "1, 0,0,1", kDefaultColor},
                      ColorCase{"WordGivesDefault", "red", kDefaultColor},
                      ColorCase{"EmptyGivesDefault", "", kDefaultColor}),
    [](const auto& info) { return info.param.name; });

TEST(SettingsBinding, OwnerIsTheNamedExtensionOrThePagesOwn) {
    EXPECT_EQ((SettingsBinding{"size", std::nullopt}).owner("com.example.e"), "com.example.e");
    EXPECT_EQ((SettingsBinding{"size", "com.example.f"}).owner("com.example.e"), "com.example.f");
    // An empty identifier is still a named extension.
    EXPECT_EQ((SettingsBinding{"size", ""}).owner("com.example.e"), "");
}

} // namespace
