// The panel shadow probe's measures: the size and reach texts, the pixel grid, the simulated
// window server's captures, the scratch configuration without the shadow choice, and the order
// of the verdict's reasons.
#include "Probes/Panel/PanelShadowMeasures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace vorlane::probes {
namespace {

// Checks the shadow probe's measures on made-up windows and images. The helpers build a
// transparent image, set single alpha values and describe a window; the simulated capture turns
// such a window into an image, with or without a shadow margin, and the pixel check reads the
// result. Separate tests cover the texts, the removal of one stored setting from a configuration,
// and the verdict, which starts from a passing tally and breaks chosen parts of it.
platform::CapturedImage clearImage(int width, int height) {
    platform::CapturedImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    return image;
}

void setAlpha(platform::CapturedImage& image, int x, int y, std::uint8_t alpha) {
    // Rows are stored one after another with four bytes a pixel, alpha last. The position is not
    // checked against the image, so callers must stay inside it.
    image.rgba[(std::size_t(y) * image.width + x) * 4 + 3] = alpha;
}

inspection::PanelWindowState window(int width, int height, bool shadow) {
    inspection::PanelWindowState state;
    state.windowNumber = 7;
    state.mapped = true;
    state.hasShadow = shadow;
    // At scale 1.0 a capture without a margin has exactly this width and height, which the size
    // cases rely on. The fill below is opaque, since the word's top byte is alpha.
    state.drawn = platform::Bitmap::blank(width, height, 1.0);
    for (auto& pixel : state.drawn.pixels) {
        pixel = 0xFF202020u;
    }
    return state;
}

TEST(PanelShadowTexts, SizesTruncateAndUnreadableSaysSo) {
    EXPECT_EQ(shadowSizeText(1440.9, 63.9, false), "1440x63");
    EXPECT_EQ(shadowSizeText(1440.9, 63.9, true), "unreadable");
    // The reach holds the frame's size, then the framed size. The extra width is split over two
    // sides, (124 - 100) / 2 = 12, while the extra height, 62 - 40 = 22, is reported whole as the
    // reach below.
    const ShadowMeasure reach{ShadowReach{100, 40, 124, 62}, std::nullopt};
    EXPECT_EQ(frameSizeText(reach), "100x40");
    EXPECT_EQ(framedSizeText(reach), "124x62");
    EXPECT_EQ(sideReachText(reach), "12.0");
    EXPECT_EQ(belowReachText(reach), "22.0");
    // A measure with neither a reach nor a reason reads as unreadable; one with a reason prints
    // that reason, so the two cases stay apart in the output.
    const ShadowMeasure unreadable;
    EXPECT_EQ(sideReachText(unreadable), "unreadable");
    const ShadowMeasure unmeasured{std::nullopt, std::string(noCompositorShadowReason)};
    EXPECT_EQ(framedSizeText(unmeasured),
              "unmeasured(no compositing manager draws window shadows on this display)");
}

TEST(PanelShadowTexts, AllEndHoldsForNoEntryAndNeedsEveryEntry) {
    // An empty list passes, so a caller that needs at least one entry has to check that
    // separately.
    EXPECT_TRUE(allEnd({}, "=false"));
    EXPECT_TRUE(allEnd({"withdrawn=false", "alphaHidden=false"}, "=false"));
    EXPECT_FALSE(allEnd({"withdrawn=false", "alphaHidden=true"}, "=false"));
}

TEST(PanelShadowPixels, OnlyTheFourPixelGridIsSampled) {
    // In a 9 x 9 image the grid takes in columns and rows 0, 4 and 8. An opaque pixel at (1, 1) is
    // therefore missed, while (4, 8) is found.
    auto offGrid = clearImage(9, 9);
    setAlpha(offGrid, 1, 1, 255);
    EXPECT_FALSE(carriesPixels(offGrid));
    auto onGrid = clearImage(9, 9);
    setAlpha(onGrid, 4, 8, 255);
    EXPECT_TRUE(carriesPixels(onGrid));
    auto faint = clearImage(9, 9);
    // The pixel is on the grid, but an alpha of 2 is still too faint to count.
    setAlpha(faint, 4, 4, 2);
    EXPECT_FALSE(carriesPixels(faint));
    EXPECT_FALSE(carriesPixels(clearImage(0, 0)));
}

struct CaptureCase {
    const char* name;
    bool shadow;
    platform::CaptureVariant variant;
    // The first knob takes away the framing and still gives a capture of the bare window; the
    // second, used in a later test, gives no capture.
    SimulatedCaptureKnobs knobs;
    int width;
    int height;
};

class SimulatedCaptures : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(SimulatedCaptures, TheShadowMarginComesOnlyWithFramingAndTheFlag) {
    const auto& c = GetParam();
    const auto image = simulatedWindowCapture(window(100, 40, c.shadow), c.variant, c.knobs);
    // This has to be an ASSERT, because the lines after it dereference the optional.
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->width, c.width) << c.name;
    EXPECT_EQ(image->height, c.height) << c.name;
}

// The side margin counts twice; above and below are added separately because they are separate
// values. Deriving both sizes from the constants keeps the cases right when the margin changes.
constexpr int framedWidth = 100 + 2 * simulatedShadowMargin.side;
constexpr int framedHeight = 40 + simulatedShadowMargin.above + simulatedShadowMargin.below;

INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedCaptures,
    ::testing::Values(
        CaptureCase{"framed with shadow", true, {false, true}, {}, framedWidth, framedHeight},
        CaptureCase{"frame alone with shadow", true, {true, true}, {}, 100, 40},
        CaptureCase{"framed without shadow", false, {false, true}, {}, 100, 40},
        CaptureCase{"framing unavailable", true, {false, true}, {true, false}, 100, 40}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "framed with
        // shadow" becomes "framed_with_shadow".
        std::string name = info.param.name;
        for (auto& ch : name) {
            ch = ch == ' ' ? '_' : ch;
        }
        return name;
    });

TEST(SimulatedCapture, NothingWhileUnmappedOrUnavailableAndAlphaIsKept) {
    auto hidden = window(10, 10, true);
    hidden.mapped = false;
    EXPECT_FALSE(simulatedWindowCapture(hidden, {false, true}));
    EXPECT_FALSE(simulatedWindowCapture(window(10, 10, true), {false, true}, {false, true}));
    // A window whose drawing has no pixels gives no capture, even though it is mapped.
    EXPECT_FALSE(simulatedWindowCapture(window(0, 0, true), {true, true}));

    auto transparent = window(8, 8, false);
    // A fully transparent window still yields an image, so getting a capture does not prove that
    // something is visible; only the pixels tell. The last line is the control, the same window at
    // its default alpha.
    transparent.alpha = 0.0;
    const auto image = simulatedWindowCapture(transparent, {true, true});
    ASSERT_TRUE(image);
    EXPECT_FALSE(carriesPixels(*image));
    EXPECT_TRUE(carriesPixels(*simulatedWindowCapture(window(8, 8, false), {true, true})));
}

TEST(SimulatedCapture, TheShadowCarriesPixelsBesideTheWindow) {
    const auto framed = simulatedWindowCapture(window(100, 40, true), {false, true});
    ASSERT_TRUE(framed);
    // The column just left of the window, level with its middle, is shadow.
    const std::size_t at = (std::size_t(simulatedShadowMargin.above + 20) * framed->width +
                            simulatedShadowMargin.side - 1) *
                               4 +
                           3;
    // In the index, above + 20 is the row halfway down the 40-row window and side - 1 is the last
    // margin column; times 4 plus 3 selects the alpha byte.
    EXPECT_GT(framed->rgba[at], 0);
    // The outermost corner pixel is past the shadow's reach.
    EXPECT_EQ(framed->rgba[3], 0);
}

TEST(ShadowChoice, TheChromesShadowEntryGoesFromBothPlaces) {
    const std::string config =
        R"({"config":{"chromeStrategy":{"id":"app.vorlane.chrome","settings":{"values":{)"
        R"("panel-shadow":{"string":{"_0":"false"}},"corner-roundness":{"string":{"_0":"1"}}}}},)"
        R"("extensionSettings":[{"id":"app.vorlane.chrome","settings":{"values":{)"
        R"("panel-shadow":{"string":{"_0":"false"}}}}},{"id":"other","settings":{"values":{)"
        R"("panel-shadow":{"string":{"_0":"false"}}}}}]},"formatVersion":7})";
    const auto without =
        withoutShadowChoice(std::vector<std::uint8_t>(config.begin(), config.end()),
                            "app.vorlane.chrome", "panel-shadow");
    ASSERT_TRUE(without);
    const auto parsed = nlohmann::json::parse(without->begin(), without->end());
    const auto& values = parsed["config"]["chromeStrategy"]["settings"]["values"];
    EXPECT_FALSE(values.contains("panel-shadow"));
    EXPECT_TRUE(values.contains("corner-roundness"));
    EXPECT_FALSE(
        parsed["config"]["extensionSettings"][0]["settings"]["values"].contains("panel-shadow"));
    // The other extension stores the same key and must keep it: entries are matched by the owner's
    // id, not by the key alone.
    EXPECT_TRUE(
        parsed["config"]["extensionSettings"][1]["settings"]["values"].contains("panel-shadow"));
    EXPECT_EQ(parsed["formatVersion"], 7);
}

TEST(ShadowChoice, BytesWithoutAChoiceStayAsTheyAreAndGarbageIsRefused) {
    const std::string config = R"({"config":{"chromeStrategy":{"id":"app.vorlane.chrome",)"
                               R"("settings":{"values":{}}}},"formatVersion":7})";
    const std::vector<std::uint8_t> bytes(config.begin(), config.end());
    // The result is compared byte for byte. This configuration also has no extensionSettings list,
    // so a missing list counts as nothing to remove, not as an error.
    EXPECT_EQ(withoutShadowChoice(bytes, "app.vorlane.chrome", "panel-shadow"), bytes);
    const std::string garbage = "not json";
    EXPECT_FALSE(withoutShadowChoice(std::vector<std::uint8_t>(garbage.begin(), garbage.end()),
                                     "app.vorlane.chrome", "panel-shadow"));
}

// The flags differ in sense: a to d record failures, f and g record passes. Leg E has no flag,
// only a count of samples with the shadow on, which stays at its default here, as does modal.
PanelShadowTally passing() {
    PanelShadowTally tally;
    tally.aFailed = false;
    tally.bFailed = false;
    tally.cFailed = false;
    tally.dFailed = false;
    tally.fPassed = true;
    tally.gPassed = true;
    tally.notes = {"display_asleep=false", "A requested=true"};
    return tally;
}

TEST(PanelShadowVerdictOrder, EveryLegKeptPasses) {
    const auto verdict = panelShadowVerdict(passing());
    EXPECT_EQ(verdict.status, 0);
    EXPECT_EQ(verdict.line,
              "OK PANEL-SHADOW the bar casts a shadow by default, the owner's off choice reaches "
              "the live panel, and no conceal path pays for one [display_asleep=false | A "
              "requested=true]");
}

TEST(PanelShadowVerdictOrder, UnmeasuredTermsAreNamedOnThePass) {
    auto tally = passing();
    // Unmeasured terms do not fail the verdict; they are joined with commas and placed before the
    // bracketed notes.
    tally.unmeasured = {"A.framed_beyond_frame", "C.framed_beyond_frame"};
    const auto verdict = panelShadowVerdict(tally);
    EXPECT_EQ(verdict.status, 0);
    EXPECT_NE(verdict.line.find(" unmeasured=A.framed_beyond_frame,C.framed_beyond_frame ["),
              std::string::npos);
}

struct ShadowVerdictCase {
    const char* name;
    // This is a plain function pointer, so a case's lambda must not capture anything.
    void (*change)(PanelShadowTally&);
    const char* reason;
};

class PanelShadowVerdictReasons : public ::testing::TestWithParam<ShadowVerdictCase> {};

TEST_P(PanelShadowVerdictReasons, TheFirstReasonInOrderIsNamed) {
    auto tally = passing();
    GetParam().change(tally);
    const auto verdict = panelShadowVerdict(tally);
    EXPECT_EQ(verdict.status, 1);
    // Searching backwards from position 0 can match only at the start of the line, so 0 means the
    // line begins with this text. The closing " [" makes the reason match to its end, not merely
    // as the start of a longer one.
    EXPECT_EQ(verdict.line.rfind(std::string("FAIL PANEL-SHADOW ") + GetParam().reason + " [", 0),
              0u)
        << verdict.line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelShadowVerdictReasons,
    ::testing::Values(
        ShadowVerdictCase{"AOverEverything",
                          [](PanelShadowTally& t) {
                              // A is named over B, D and E, all failing in the same tally.
                              t.aFailed = t.bFailed = t.dFailed = true;
                              t.eSamplesOn = 2;
                          },
                          "leg A: a configuration with no shadow choice did not draw the shadow"},
        ShadowVerdictCase{
            "DBeforeE",
            [](PanelShadowTally& t) {
                t.dFailed = true;
                t.eSamplesOn = 1;
            },
            "leg D: a conceal path left the shadow on, or a reveal did not return it"},
        ShadowVerdictCase{"EOverFAndG",
                          [](PanelShadowTally& t) {
                              // Leg E fails through its count alone and is still named ahead of F
                              // and G.
                              t.eSamplesOn = 3;
                              t.fPassed = t.gPassed = false;
                          },
                          "leg E: a shadow the owner turned off was paid for on some sample"},
        ShadowVerdictCase{"GAlone", [](PanelShadowTally& t) { t.gPassed = false; },
                          "leg G: a reshaped panel did not carry its shadow to the new outline"},
        ShadowVerdictCase{"ModalLast", [](PanelShadowTally& t) { t.modal = true; },
                          "a blocking alert stood on the path"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlane::probes
