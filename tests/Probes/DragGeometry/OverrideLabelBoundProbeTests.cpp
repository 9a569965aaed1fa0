// The override label legs over measurers made by hand: the pass line, the non-discriminating
// control that stops before the Bidi leg, and the scalar scan of the twelve formatting scalars.
#include "Probes/DragGeometry/OverrideLabelBoundProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane::probes {
namespace {

// Width in points: one per character byte, so a longer text is always wider.
double byteWidth(const std::string& text) {
    return static_cast<double>(text.size());
}

TEST(OverrideLabelBound, PassesWithTheCappedAndStrippedLabels) {
    const auto result = checkOverrideLabelBound(byteWidth);
    EXPECT_TRUE(result.passed);
    // 61 "m" and "..." measure 64 wide, the cap text 64, the raw label 400.
    EXPECT_EQ(result.line,
              "OK RENDER-OVERRIDE-LABEL cap=64 sanitizedWidth=64.0pt capWidth=64.0pt "
              "rawWidth(400 chars, uncapped)=400.0pt slack=40.0pt; a 400-character label "
              "sanitizes to 64.0pt, at or under the 64-character cap's own 64.0pt plus slack, far "
              "under its 400.0pt uncapped width (leg B), and a bidi RLO/PDF override pair strips "
              "to \"safetxt.exe\" with no control scalar surviving (leg C)");
}

TEST(OverrideLabelBound, AConstantMeasurerFailsTheControlBeforeTheBidiLeg) {
    const auto result = checkOverrideLabelBound([](const std::string&) { return 10.0; });
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.line, "FAIL RENDER-OVERRIDE-LABEL leg B: raw 400-char width 10.0 is not far "
                           "past cap width 10.0; the negative control is not discriminating");
}

TEST(OverrideLabelBound, AnUncappedWidthFailsTheCapLeg) {
    // "." measures 100 wide, so the ellipsis alone overruns the cap's slack.
    const auto width = [](const std::string& text) {
        double sum = 0;
        for (const char c : text) {
            sum += c == '.' ? 100.0 : 1.0;
        }
        return sum;
    };
    const auto result = checkOverrideLabelBound(width);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.line, "FAIL RENDER-OVERRIDE-LABEL leg A: sanitized width 361.0 exceeds cap "
                           "width 64.0 + 40.0pt slack");
}

TEST(OverrideLabelBound, ScansEveryFormattingScalarAndNothingElse) {
    const struct {
        std::string text;
        bool expected;
    } cases[] = {
        {"", false},
        {"plain name.txt", false},
        {"a\xE2\x80\x8E", true},  // U+200E
        {"\xE2\x80\x8F", true},   // U+200F
        {"x\xE2\x80\xAAy", true}, // U+202A
        {"\xE2\x80\xAB", true},   // U+202B
        {"\xE2\x80\xAC", true},   // U+202C
        {"\xE2\x80\xAD", true},   // U+202D
        {"\xE2\x80\xAE", true},   // U+202E
        {"\xE2\x81\xA6", true},   // U+2066
        {"\xE2\x81\xA7", true},   // U+2067
        {"\xE2\x81\xA8", true},   // U+2068
        {"\xE2\x81\xA9", true},   // U+2069
        {"\xD8\x9C", true},       // U+061C
        {"\xE2\x80\xAF", false},  // U+202F, a no-break space beside the overrides
        {"\xE2\x80\x8D", false},  // U+200D, the zero-width joiner
        {"\xE2\x81\xAA", false},  // U+206A, past the isolates
        {"\xE2\x80", false},      // a cut sequence
        {"\x80\xAE", false},      // continuation bytes alone
        {"caf\xC3\xA9\xE2\x81\xA9", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(containsBidiControlScalar(c.text), c.expected) << c.text;
    }
}

} // namespace
} // namespace vorlane::probes
