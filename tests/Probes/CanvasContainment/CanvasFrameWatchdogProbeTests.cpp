// The frame watchdog probe's judgements and fixtures: a kind is healthy only when its own canvas
// was watched and measured with no miss, leg e's two criteria over the watchdog's identity of a
// picked SVG, frame readings, the fixtures' bytes, and the verdict with its summary lines.
#include "Probes/CanvasContainment/CanvasFrameWatchdogProbe.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Platform/UI/Images.h"
#include "Vorlane/Background/MediaFacts.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

platform::Bitmap decodedWatchdogBitmap(const std::vector<std::uint8_t>& png) {
    vorlane::test_support::ScratchFolder folder("vorlane-frame-watchdog");
    const auto path = folder.path() / "picture.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    const auto image = platform::Images::fromFile(path.string());
    if (!image) {
        return {};
    }
    return image->bitmap();
}

CanvasFrameWatchdogAccumulator accumulatorOf(std::int64_t misses, bool tripped) {
    CanvasFrameWatchdogAccumulator accumulator;
    accumulator.consecutiveMisses = misses;
    accumulator.isTripped = tripped;
    return accumulator;
}

TEST(CanvasFrameWatchdogProbe, TheVariableSelectsWhateverItsValue) {
    EXPECT_TRUE(canvasFrameWatchdogProbeRequested(
        test_support::launchOf({{"VORLANE_PROBE_CANVAS_FRAME_WATCHDOG", ""}})));
    EXPECT_TRUE(canvasFrameWatchdogProbeRequested(
        test_support::launchOf({{"VORLANE_PROBE_CANVAS_FRAME_WATCHDOG", "0"}})));
    EXPECT_FALSE(canvasFrameWatchdogProbeRequested(
        test_support::launchOf({{"VORLANE_PROBE_CANVAS_WATCHDOG_NOTICE", ""}})));
}

TEST(CanvasFrameWatchdogProbe, AKindIsHealthyOnlyWhenItsOwnCanvasWasMeasuredWithoutAMiss) {
    const std::optional<std::string> key = "media:aaaa";
    const std::optional<std::string> other = "media:bbbb";
    const std::optional<std::string> none;
    struct Case {
        const char* what;
        std::optional<std::string> installed;
        std::optional<std::string> first;
        std::optional<std::string> second;
        CanvasFrameWatchdogAccumulator accumulator;
        bool passed;
        std::string detail;
    };
    const std::vector<Case> cases{
        {"measured, no miss", key, key, key, accumulatorOf(0, false), true, "consecutiveMisses=0"},
        // The previous kind's clean state must not pass a kind that never showed.
        {"fixture missing", none, other, other, accumulatorOf(0, false), false,
         "fixture not installed"},
        // One short interval trips nothing, yet it is the page falling short.
        {"one miss", key, key, key, accumulatorOf(1, false), false, "consecutiveMisses=1"},
        {"tripped", key, key, key, accumulatorOf(3, true), false, "consecutiveMisses=3"},
        // The first check found no canvas: the second only started watching, measuring nothing.
        {"watching began late", key, none, key, accumulatorOf(0, false), false,
         "consecutiveMisses=0 watched=media:aaaa expected=media:aaaa"},
        {"another canvas watched", key, other, other, accumulatorOf(0, false), false,
         "consecutiveMisses=0 watched=media:bbbb expected=media:aaaa"},
        {"watch lost", key, key, none, accumulatorOf(0, false), false,
         "consecutiveMisses=0 watched=nil expected=media:aaaa"},
    };
    for (const auto& c : cases) {
        const auto criterion =
            watchdogKindHealthCriterion("video", c.installed, c.first, c.second, c.accumulator);
        EXPECT_EQ(criterion.name, "leg-a-video-stays-healthy") << c.what;
        EXPECT_EQ(criterion.passed, c.passed) << c.what;
        EXPECT_EQ(criterion.detail, c.detail) << c.what;
    }
}

TEST(CanvasFrameWatchdogProbe, APickedSvgIsMeasuredOnlyWhenTiled) {
    // The identity as the watchdog builds it from the pin and the kind of the stored bytes.
    const auto kind = mediaKindToken(watchdogProbeSvgFixture());
    ASSERT_EQ(kind, "svg");
    const auto pinned = [](MediaFill fill) {
        return std::optional(
            BarMaterial::image(ImageRef::file("cafe"), fill, BarMaterial::defaultFallback));
    };
    const auto filled = inspection::canvasWatchTarget(pinned(MediaFill::fill), kind);
    const auto tiled = inspection::canvasWatchTarget(pinned(MediaFill::tile), kind);
    ASSERT_TRUE(filled && tiled);
    EXPECT_EQ(filled->key, "media:cafe");

    struct Case {
        std::optional<inspection::CanvasWatchTargetReading> identity;
        bool fillPassed;
        std::string fillDetail;
        bool tilePassed;
        std::string tileDetail;
    };
    const std::vector<Case> cases{
        {filled, true, "unmeasured=true", false, "measured=false"},
        {tiled, false, "unmeasured=false", true, "measured=true"},
        {std::nullopt, false, "unmeasured=no identity", false, "measured=no identity"},
        {inspection::CanvasWatchTargetReading{"", "your SVG", true}, false,
         "unmeasured=no identity", false, "measured=no identity"},
    };
    for (const auto& c : cases) {
        const auto fill = svgFillUnmeasuredCriterion(c.identity);
        const auto tile = svgTileMeasuredCriterion(c.identity);
        EXPECT_EQ(fill.name, "leg-e-a-picked-svg-in-fill-is-unmeasured");
        EXPECT_EQ(tile.name, "leg-e-a-picked-svg-in-tile-is-measured");
        EXPECT_EQ(fill.passed, c.fillPassed) << c.fillDetail;
        EXPECT_EQ(fill.detail, c.fillDetail);
        EXPECT_EQ(tile.passed, c.tilePassed) << c.tileDetail;
        EXPECT_EQ(tile.detail, c.tileDetail);
    }
}

TEST(CanvasFrameWatchdogProbe, AFrameReadingThatIsNoNumberCountsNoFrames) {
    struct Case {
        std::optional<std::string> answer;
        std::int64_t frames;
    };
    const std::vector<Case> cases{
        {"17", 17},  {"17.9", 17}, {"0", 0},          {"\"17\"", 0},   {"null", 0},
        {"true", 0}, {"[3]", 0},   {std::nullopt, 0}, {"not json", 0}, {"1e300", 9007199254740992},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(watchdogFramesFromAnswer(c.answer), c.frames) << c.answer.value_or("none");
    }
}

TEST(CanvasFrameWatchdogProbe, TheImageFixtureIsAFlatTwentyFourBySixteenPicture) {
    const auto png = makeWatchdogProbeImageFixture();
    ASSERT_TRUE(png);
    EXPECT_EQ(mediaKindToken(*png), "image");
    const auto bitmap = decodedWatchdogBitmap(*png);
    ASSERT_EQ(bitmap.width, 24);
    ASSERT_EQ(bitmap.height, 16);
    for (const auto word : bitmap.pixels) {
        ASSERT_EQ(word, 0xFF4D99E6u);
    }
}

TEST(CanvasFrameWatchdogProbe, TheSvgFixtureAnimatesItsOneRect) {
    const auto bytes = watchdogProbeSvgFixture();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(text.find("viewBox=\"0 0 100 100\""), std::string::npos);
    EXPECT_NE(text.find("<rect width=\"100\" height=\"100\" fill=\"#334\">"), std::string::npos);
    EXPECT_NE(text.find("<animate attributeName=\"opacity\" values=\"1;0.2;1\" dur=\"1s\" "
                        "repeatCount=\"indefinite\"/>"),
              std::string::npos);
}

TEST(CanvasFrameWatchdogProbe, TheVerdictPassesOnlyWithNothingFailedOrUnmeasured) {
    const auto passed = canvasFrameWatchdogVerdict({}, {});
    EXPECT_TRUE(passed.passed);
    EXPECT_TRUE(passed.summaryLines.empty());
    EXPECT_EQ(passed.finalLine().rfind("OK CANVAS-FRAME-WATCHDOG every measurable shipped kind "
                                       "stayed healthy",
                                       0),
              0u);

    EXPECT_EQ(passed.status, 0);

    // A leg the stage cannot measure fails nothing: the others measured OK, the run passes and
    // lists it.
    const auto unmeasured = canvasFrameWatchdogVerdict({}, {"leg-c-the-resumed-page-draws-again"});
    EXPECT_TRUE(unmeasured.passed);
    EXPECT_EQ(unmeasured.status, 0);
    EXPECT_EQ(unmeasured.summaryLines,
              std::vector<std::string>{
                  "PROBE CANVAS-FRAME-WATCHDOG UNMEASURED: leg-c-the-resumed-page-draws-again"});
    EXPECT_EQ(unmeasured.finalLine(),
              "OK CANVAS-FRAME-WATCHDOG every measured leg held; "
              "unmeasured=leg-c-the-resumed-page-draws-again, no on-screen compositor, set "
              "VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it");

    // Nothing measured at all is no pass.
    const auto nothing =
        canvasFrameWatchdogVerdict({}, {"leg-c-the-resumed-page-draws-again"}, false);
    EXPECT_FALSE(nothing.passed);
    EXPECT_EQ(nothing.status, 2);
    EXPECT_EQ(nothing.finalLine(),
              "UNMEASURED CANVAS-FRAME-WATCHDOG unmeasured=leg-c-the-resumed-page-draws-again, no "
              "on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it");

    const auto failed =
        canvasFrameWatchdogVerdict({"leg-b-a-frozen-page-trips-the-watchdog",
                                    "leg-f-the-toggle-off-leaves-the-page-installed"},
                                   {"leg-c-the-resumed-page-draws-again"});
    EXPECT_FALSE(failed.passed);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.summaryLines,
              (std::vector<std::string>{
                  "PROBE CANVAS-FRAME-WATCHDOG FAILURES: leg-b-a-frozen-page-trips-the-watchdog, "
                  "leg-f-the-toggle-off-leaves-the-page-installed",
                  "PROBE CANVAS-FRAME-WATCHDOG UNMEASURED: leg-c-the-resumed-page-draws-again"}));
    EXPECT_EQ(failed.finalLine(),
              "FAIL CANVAS-FRAME-WATCHDOG failed: leg-b-a-frozen-page-trips-the-watchdog, "
              "leg-f-the-toggle-off-leaves-the-page-installed");
}

TEST(CanvasFrameWatchdogProbe, ThePausedLabelReadsNilWhenThereIsNone) {
    EXPECT_EQ(pausedLabelDetail(std::string("your shader")), "watchdogPausedLabel=your shader");
    EXPECT_EQ(pausedLabelDetail(std::nullopt), "watchdogPausedLabel=nil");
}

} // namespace
} // namespace vorlane::probes
