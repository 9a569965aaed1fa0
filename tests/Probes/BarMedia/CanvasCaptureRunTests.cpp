#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"

#include "Vorlane/Shell/ProbeLaunch.h"

#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

TEST(CanvasCaptureRun, PickOutcomesReadAsTheirCaseAndLabelledValues) {
    struct Case {
        BarMediaPickOutcome outcome;
        std::string text;
    };
    const std::vector<Case> cases = {
        {BarMediaPickOutcome::adopted("ab12", true), "adopted(hash: ab12, wasAlreadyHeld: true)"},
        {BarMediaPickOutcome::adopted("ff", false), "adopted(hash: ff, wasAlreadyHeld: false)"},
        {BarMediaPickOutcome::oversized(4000, 3100),
         "oversized(pixelWidth: 4000, pixelHeight: 3100)"},
        {BarMediaPickOutcome::unreadableSource(), "unreadableSource"},
        {BarMediaPickOutcome::emptyFile(), "emptyFile"},
        {BarMediaPickOutcome::undrawable(), "undrawable"},
        {BarMediaPickOutcome::storeRefused(), "storeRefused"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(pickOutcomeText(item.outcome), item.text);
    }
}

TEST(CanvasCaptureRun, FillModeCriteriaNameTheirTokens) {
    EXPECT_EQ(drawDifferentlyCriterion(MediaFill::fill, MediaFill::stretch),
              "leg-b-fill-and-stretch-draw-differently");
    EXPECT_EQ(drawDifferentlyCriterion(MediaFill::fit, MediaFill::tile),
              "leg-b-fit-and-tile-draw-differently");
    EXPECT_EQ(modeCapturedCriterion(MediaFill::tile),
              "leg-b-tile-mode-was-captured-off-a-real-screen");
}

TEST(CanvasCaptureRun, VerdictLinesJoinTheFailuresInTheirOrder) {
    const std::vector<std::string> failures{"leg-c-the-pin-is-unchanged", "leg-a-x"};
    EXPECT_EQ(canvasCaptureFailureSummary(failures),
              "PROBE BAR-MEDIA-CANVAS-CAPTURE FAILURES: leg-c-the-pin-is-unchanged, leg-a-x");
    EXPECT_EQ(canvasCaptureFailLine(failures),
              "FAIL BAR-MEDIA-CANVAS-CAPTURE failed: leg-c-the-pin-is-unchanged, leg-a-x");
    const auto verdict = canvasCaptureVerdictText("c0ffee");
    EXPECT_TRUE(verdict.starts_with("the fixture drew through the canvas at hash c0ffee, every "
                                    "refusal left the pin, the store, and the surface unchanged"));
    EXPECT_TRUE(verdict.ends_with("and on it whenever another window covers this panel"));
    EXPECT_NE(verdict.find("a video the web engine could not decode"), std::string::npos);
}

TEST(CanvasCaptureRun, TheGateAnswersToThePresenceOfItsVariable) {
    struct Case {
        std::map<std::string, std::string> environment;
        bool requested;
    };
    const std::vector<Case> cases = {
        {{{"VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE", ""}}, true},
        {{{"VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE", "0"}}, true},
        {{{"VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE_DIR", "/tmp"}}, false},
        {{}, false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(barMediaCanvasCaptureProbeRequested(ProbeLaunch{item.environment, {"Vorlane"}}),
                  item.requested);
    }
}

} // namespace
} // namespace vorlane::probes
