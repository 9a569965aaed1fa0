// Contrast arithmetic and the legibility plate solver on worked examples: white, black and grey
// text over unknown and measured backdrops, marks that carry themselves, the opaque fallback.
#include "Engine/Rendering/Contrast.h"
#include "Engine/Rendering/LegibilityFillSolver.h"
#include "tests/Engine/Rendering/ColourTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorlane {
namespace {

constexpr double kTolerance = 1e-9;
const CodableColor kBlack{0, 0, 0, 1};
const CodableColor kWhite{1, 1, 1, 1};

using test_support::grey;

// Every 8-bit channel value, alone in each channel and as a grey, and values between them, give
// exactly the luminance of the formula itself.
TEST(Contrast, LuminanceOfEveryEightBitValueIsTheFormulasOwn) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    std::vector<double> channels;
    for (int k = 0; k < 256; ++k) {
        channels.push_back(k / 255.0);
        channels.push_back((k + 0.5) / 255.0);
        channels.push_back(std::nextafter(k / 255.0, 2.0));
    }
    channels.push_back(-0.25);
    channels.push_back(1.5);
    for (const double c : channels) {
        SCOPED_TRACE(std::to_string(c));
        EXPECT_EQ(Contrast::relativeLuminance({c, 0, 0, 1}), 0.2126 * linear(c));
        EXPECT_EQ(Contrast::relativeLuminance({0, c, 0, 1}), 0.7152 * linear(c));
        EXPECT_EQ(Contrast::relativeLuminance({0, 0, c, 1}), 0.0722 * linear(c));
        EXPECT_EQ(Contrast::relativeLuminance({c, c, c, 0.5}),
                  0.2126 * linear(c) + 0.7152 * linear(c) + 0.0722 * linear(c));
    }
}

TEST(Contrast, LuminanceRatioAndCompositing) {
    EXPECT_EQ(Contrast::relativeLuminance(kBlack), 0.0);
    EXPECT_NEAR(Contrast::relativeLuminance(kWhite), 1.0, kTolerance);
    EXPECT_NEAR(Contrast::relativeLuminance({1, 0, 0, 0}), 0.2126, kTolerance);
    // The linear part of the curve, and alpha playing no part.
    EXPECT_NEAR(Contrast::relativeLuminance(grey(0.03, 0.1)), 0.03 / 12.92, kTolerance);
    EXPECT_NEAR(Contrast::ratio(1, 0), 21, kTolerance);
    EXPECT_NEAR(Contrast::ratio(0, 1), 21, kTolerance);
    EXPECT_EQ(Contrast::ratio(0.3, 0.3), 1.0);
    EXPECT_NEAR(Contrast::ratio(kWhite, kBlack), 21, kTolerance);

    const CodableColor top{1, 0.5, 0, 0.2};
    const CodableColor bottom{0, 0.5, 1, 0.7};
    EXPECT_EQ(Contrast::composited(top, bottom, 1.7), (CodableColor{1, 0.5, 0, 1}));
    EXPECT_EQ(Contrast::composited(top, bottom, -1), (CodableColor{0, 0.5, 1, 1}));
    const auto half = Contrast::composited(top, bottom, 0.25);
    EXPECT_NEAR(half.red, 0.25, kTolerance);
    EXPECT_NEAR(half.blue, 0.75, kTolerance);
    EXPECT_EQ(half.alpha, 1.0);
    EXPECT_NEAR(Contrast::inkCrossover, std::sqrt(1.05 * 0.05) - 0.05, 1e-15);
}

TEST(LegibilityFillSolver, ReproducesThePlatesOfTheExamples) {
    struct Case {
        const char* name;
        CodableColor ink;
        double floor;
        BackdropReading backdrop;
        std::optional<LegibilityFill> plate;
    };
    const Case cases[] = {
        {"white text anywhere", kWhite, Contrast::textFloor, BackdropReading::indeterminate(),
         LegibilityFill{kBlack, 0.5625}},
        {"black text anywhere", kBlack, Contrast::textFloor, BackdropReading::indeterminate(),
         LegibilityFill{kWhite, 0.484375}},
        {"white text on dark greys", kWhite, Contrast::textFloor,
         BackdropReading::measured(grey(0.2), grey(0.3)), std::nullopt},
        {"white text on light greys", kWhite, Contrast::textFloor,
         BackdropReading::measured(grey(0.9), grey(1.0)), LegibilityFill{kBlack, 0.5625}},
        {"grey text anywhere", grey(0.5), Contrast::textFloor, BackdropReading::indeterminate(),
         LegibilityFill{kBlack, 0.95703125}},
        {"an invisible mark gets the opaque fallback", grey(1, 0), Contrast::textFloor,
         BackdropReading::indeterminate(), LegibilityFill{kBlack, 1}},
        {"grey text out of reach of either plate", grey(0.5), 7, BackdropReading::indeterminate(),
         LegibilityFill{kBlack, 1}},
        // Both plates need 110/256 here: black, tried first, keeps the tie.
        {"a tie goes to black", grey(0.4), 2, BackdropReading::measured(grey(0.35), grey(0.35)),
         LegibilityFill{kBlack, 0.4296875}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LegibilityFillSolver::fill(c.ink, c.backdrop, c.floor), c.plate);
    }
}

TEST(LegibilityFillSolver, MarksThatCarryThemselvesNeedNoPlate) {
    const MarkInk outlined{kWhite, Contrast::textFloor, 1.5};
    const MarkInk bare{kWhite, Contrast::textFloor, 1.49};
    EXPECT_EQ(outlined.backdropFloor(), std::nullopt);
    EXPECT_EQ(bare.backdropFloor(), Contrast::textFloor);
    EXPECT_EQ(LegibilityFillSolver::fill({outlined}, BackdropReading::indeterminate()),
              std::nullopt);
    EXPECT_EQ(LegibilityFillSolver::fill({}, BackdropReading::indeterminate()), std::nullopt);
    // A self-carrying mark does not change the plate the others need.
    EXPECT_EQ(LegibilityFillSolver::fill({outlined, bare}, BackdropReading::indeterminate()),
              (LegibilityFill{kBlack, 0.5625}));
}

TEST(LegibilityFillSolver, EveryMarkMustPassAndTheLighterPlateWins) {
    // White text and a mid-grey mark: black must carry both, so it is at least as strong as for
    // either alone; white fails the white text outright.
    const auto both = LegibilityFillSolver::fill(
        {MarkInk{kWhite, Contrast::textFloor, 1}, MarkInk{grey(0.5), Contrast::nonTextFloor, 1}},
        BackdropReading::indeterminate());
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->color, kBlack);
    EXPECT_GE(both->alpha, 0.5625);
    EXPECT_EQ(std::fmod(both->alpha * 256, 1.0), 0.0);

    // Over a backdrop that is dark already, a light ink needs little of the black plate while a
    // white plate would have to cover the backdrop: black is lighter.
    const auto dark = LegibilityFillSolver::fill(
        kWhite, BackdropReading::measured(grey(0.4), grey(0.6)), Contrast::textFloor);
    ASSERT_TRUE(dark.has_value());
    EXPECT_EQ(dark->color, kBlack);
    EXPECT_LT(dark->alpha, 0.5625);
}

} // namespace
} // namespace vorlane
