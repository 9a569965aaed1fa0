// The panel surface conceal probe's judgement: how the canvas legs weigh their readings, the
// order of the verdict's reasons, and the geometry texts.
#include "Probes/MediaCanvas/PanelSurfaceConcealProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

FrameConcealReading frames(ConcealPath path, std::int64_t before, std::int64_t during,
                           std::int64_t after) {
    FrameConcealReading reading;
    reading.path = path;
    reading.before = before;
    reading.during = during;
    reading.after = after;
    return reading;
}

std::vector<FrameConcealReading> quietPaths() {
    return {frames(ConcealPath::withdrawn, 10, 12, 30),
            frames(ConcealPath::alphaHidden, 31, 33, 50),
            frames(ConcealPath::slidOffEdge, 51, 53, 70)};
}

TEST(PanelSurfaceConcealFrameLeg, StoppedAndResumedOnEveryPathPasses) {
    const auto outcome = frameConcealOutcome('I', quietPaths());
    EXPECT_TRUE(outcome.passed);
    EXPECT_EQ(outcome.detail, "I withdrawn=before:10 during:12 delta:2 after_reveal:30 | "
                              "alphaHidden=before:31 during:33 delta:2 after_reveal:50 | "
                              "slidOffEdge=before:51 during:53 delta:2 after_reveal:70");
}

struct FrameCase {
    const char* name;
    std::size_t path;
    FrameConcealReading reading;
    bool passes;
};

class FrameLegThresholds : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameLegThresholds, SixFramesConcealedOrNoneAfterARevealFail) {
    auto paths = quietPaths();
    paths[GetParam().path] = GetParam().reading;
    const auto outcome = frameConcealOutcome('M', paths);
    EXPECT_EQ(outcome.passed, GetParam().passes) << outcome.detail;
    EXPECT_FALSE(outcome.isUnmeasured());
    EXPECT_EQ(outcome.detail.rfind("M ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLegThresholds,
    ::testing::Values(
        FrameCase{"FiveFramesOnTheFirstPathHold", 0, frames(ConcealPath::withdrawn, 0, 5, 9), true},
        FrameCase{"SixFramesOnTheFirstPathFail", 0, frames(ConcealPath::withdrawn, 0, 6, 9), false},
        FrameCase{"SixFramesOnTheLastPathFail", 2, frames(ConcealPath::slidOffEdge, 0, 6, 9),
                  false},
        FrameCase{"OneFrameAfterTheRevealResumes", 1, frames(ConcealPath::alphaHidden, 0, 0, 1),
                  true},
        FrameCase{"NoFrameAfterTheRevealFails", 1, frames(ConcealPath::alphaHidden, 0, 2, 2),
                  false},
        // Reads that always fail give no delta, but nothing after the reveal either.
        FrameCase{"UnreadableCountsFail", 1, frames(ConcealPath::alphaHidden, -1, -1, -1), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelSurfaceConcealFrameLeg, ADisplaySeenAsleepTurnsAFinishedMeasurementUnmeasured) {
    auto paths = quietPaths();
    paths[2].asleepAfter = true;
    const auto outcome = frameConcealOutcome('I', paths);
    EXPECT_TRUE(outcome.isUnmeasured());
    EXPECT_EQ(outcome.detail.rfind("I " + std::string(asleepReason) + " [withdrawn=before:10", 0),
              0u);
    EXPECT_NE(outcome.detail.find("slidOffEdge=before:51 during:53 delta:2 after_reveal:70]"),
              std::string::npos);
}

struct ShaderCase {
    const char* name;
    std::int64_t whileOn;
    std::int64_t rightAfterOff;
    std::int64_t afterWaiting;
    bool passes;
};

class ShaderLegThresholds : public ::testing::TestWithParam<ShaderCase> {};

TEST_P(ShaderLegThresholds, AnimatesWhileOnAndHoldsOnceOff) {
    ShaderSpeedOffReading reading;
    reading.shaderWhileOn = GetParam().whileOn;
    reading.shaderRightAfterOff = GetParam().rightAfterOff;
    reading.shaderAfterWaiting = GetParam().afterWaiting;
    const auto outcome = shaderSpeedOffOutcome(reading);
    EXPECT_EQ(outcome.passed, GetParam().passes) << outcome.detail;
    EXPECT_FALSE(outcome.isUnmeasured());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShaderLegThresholds,
    ::testing::Values(ShaderCase{"Animating", 90, 94, 94, true},
                      // The speed push asks for one frame itself; that is no animation.
                      ShaderCase{"OnlyTheSettersOwnRequest", 1, 1, 1, false},
                      ShaderCase{"FiveFramesAreNoAnimation", 5, 5, 5, false},
                      ShaderCase{"SixFramesAnimate", 6, 6, 6, true},
                      ShaderCase{"FiveMoreAfterOffHold", 90, 94, 99, true},
                      ShaderCase{"SixMoreAfterOffFail", 90, 94, 100, false},
                      ShaderCase{"UnreadableCountsFail", -1, -1, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelSurfaceConcealShaderLeg, TheDetailReportsTheOtherCountsAndAsleepKeepsTheShaderOnes) {
    ShaderSpeedOffReading reading{90, 94, 94, 92, 115, 208, false};
    EXPECT_EQ(shaderSpeedOffOutcome(reading).detail,
              "K shader_while_on=90 shader_right_after_off=94 shader_after_waiting=94 "
              "other_while_on=92 other_right_after_off=115 other_after_waiting=208");
    reading.asleep = true;
    const auto asleep = shaderSpeedOffOutcome(reading);
    EXPECT_TRUE(asleep.isUnmeasured());
    EXPECT_EQ(asleep.detail, "K " + std::string(asleepReason) +
                                 " [shader_while_on=90 shader_right_after_off=94 "
                                 "shader_after_waiting=94]");
}

VideoClockReading clock(ConcealPath path, double concealedDelta, double revealedDelta) {
    VideoClockReading reading;
    reading.path = path;
    reading.concealedStart = 0.0;
    reading.concealedEnd = concealedDelta;
    reading.revealedStart = 0.0;
    reading.revealedEnd = revealedDelta;
    reading.visibility = "visible";
    return reading;
}

struct VideoCase {
    const char* name;
    double concealed;
    double revealed;
    bool passes;
};

class VideoLegThresholds : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoLegThresholds, HeldWhileConcealedAndPlayingAfterEveryReveal) {
    const std::vector<VideoClockReading> paths{
        clock(ConcealPath::withdrawn, 0.0, 0.8),
        clock(ConcealPath::alphaHidden, GetParam().concealed, GetParam().revealed),
        clock(ConcealPath::slidOffEdge, 0.0, 0.8)};
    const auto outcome = videoClockOutcome(paths);
    EXPECT_EQ(outcome.passed, GetParam().passes) << outcome.detail;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoLegThresholds,
    ::testing::Values(VideoCase{"HeldAndResumed", 0.0, 0.8, true},
                      VideoCase{"ExactlyTheAdvanceLimitHolds", 0.05, 0.8, true},
                      VideoCase{"AdvancingWhileConcealedFails", 0.06, 0.8, false},
                      VideoCase{"ExactlyTheResumeLimitFails", 0.0, 0.02, false},
                      VideoCase{"AnUnreadableClockFails", 0.0, 0.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelSurfaceConcealVideoLeg, TheDetailNamesBothFindingsAndEveryPath) {
    const auto outcome = videoClockOutcome({clock(ConcealPath::withdrawn, 0.5, 0.8)});
    EXPECT_EQ(outcome.detail, "L advanced_while_concealed=true resumed_everywhere=true "
                              "withdrawn=during_delta:0.500 after_delta:0.800 "
                              "visibility_during_conceal:visible");
}

PanelSurfaceConcealTally passingTally() {
    PanelSurfaceConcealTally tally;
    tally.surfaceCount = 1;
    tally.gHeld = true;
    tally.gDetail = "G occluded_samples_stopped=0 of 3";
    tally.fOptionCount = 6;
    tally.i = {true, "I fine"};
    tally.k = {true, "K fine"};
    tally.l = {true, "L fine"};
    tally.m = {true, "M fine"};
    tally.details = {"ABC samples=12 found_drawing=0", "E surfaces_constructed=1"};
    return tally;
}

TEST(PanelSurfaceConcealVerdictLine, EveryLegHeldIsOkWithTheDetails) {
    const auto verdict = panelSurfaceConcealVerdict(passingTally());
    EXPECT_EQ(verdict.status, 0);
    EXPECT_EQ(verdict.line.rfind("OK PANEL-SURFACE-CONCEAL no conceal path pays", 0), 0u);
    EXPECT_TRUE(verdict.line.ends_with(
        "holds them [ABC samples=12 found_drawing=0 | E surfaces_constructed=1]"));
}

struct VerdictCase {
    const char* name;
    void (*change)(PanelSurfaceConcealTally&);
    int status;
    const char* begins;
};

class VerdictReasons : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictReasons, TheFirstFailureInOrderDecides) {
    auto tally = passingTally();
    GetParam().change(tally);
    const auto verdict = panelSurfaceConcealVerdict(tally);
    EXPECT_EQ(verdict.status, GetParam().status) << verdict.line;
    EXPECT_EQ(verdict.line.rfind(GetParam().begins, 0), 0u) << verdict.line;
}

constexpr const char* unmeasuredI = "I unmeasured=no on-screen compositor";

INSTANTIATE_TEST_SUITE_P(
    Cases, VerdictReasons,
    ::testing::Values(
        VerdictCase{"DrawingWhileConcealedOutranksEverything",
                    [](PanelSurfaceConcealTally& t) {
                        t.foundDrawing = 4;
                        t.dFailed = true;
                        t.modal = true;
                    },
                    1, "FAIL PANEL-SURFACE-CONCEAL legs A/B/C: a conceal path left"},
        VerdictCase{"ARebuiltSurface", [](PanelSurfaceConcealTally& t) { t.surfaceCount = 2; }, 1,
                    "FAIL PANEL-SURFACE-CONCEAL leg E:"},
        VerdictCase{"APickerWithNoOptions", [](PanelSurfaceConcealTally& t) { t.fOptionCount = 0; },
                    1, "FAIL PANEL-SURFACE-CONCEAL leg F:"},
        VerdictCase{"AnUnmeasuredLegNeverOutranksALaterFailure",
                    [](PanelSurfaceConcealTally& t) {
                        t.i = {false, unmeasuredI};
                        t.hFailed = true;
                    },
                    1, "FAIL PANEL-SURFACE-CONCEAL leg H:"},
        VerdictCase{"AMeasuredStopOfTheOccluderFails",
                    [](PanelSurfaceConcealTally& t) {
                        t.gHeld = false;
                        t.gDetail = "G occluded_samples_stopped=1 of 3";
                    },
                    1, "FAIL PANEL-SURFACE-CONCEAL leg G:"},
        VerdictCase{"AMeasuredShaderFailureOutranksTheModal",
                    [](PanelSurfaceConcealTally& t) {
                        t.m = {false, "M withdrawn=before:0 during:9"};
                        t.modal = true;
                    },
                    1, "FAIL PANEL-SURFACE-CONCEAL leg M:"},
        VerdictCase{"AModalWindowAlone", [](PanelSurfaceConcealTally& t) { t.modal = true; }, 1,
                    "FAIL PANEL-SURFACE-CONCEAL a blocking alert stood on the path ["},
        VerdictCase{"OnlyTheVideoUnmeasured",
                    [](PanelSurfaceConcealTally& t) {
                        t.l = {false, "L unmeasured=the video never started"};
                    },
                    2,
                    "UNMEASURED PANEL-SURFACE-CONCEAL L unmeasured=the video never started "
                    "[ABC"},
        VerdictCase{"TheOccluderAndACanvasLegUnmeasured",
                    [](PanelSurfaceConcealTally& t) {
                        t.gHeld = false;
                        t.gDetail = "G unmeasured=occluder-refused";
                        t.i = {false, unmeasuredI};
                    },
                    2,
                    "UNMEASURED PANEL-SURFACE-CONCEAL G unmeasured=occluder-refused | "
                    "I unmeasured=no on-screen compositor [ABC"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelSurfaceConcealGeometryText, RectanglesAndZonesPrintInTheirShortestReadBackForm) {
    EXPECT_EQ(concealRectText({{0, -300000}, {1440, 64}}), "(0.0, -300000.0, 1440.0, 64.0)");
    EXPECT_EQ(concealRectText({{228.5, 12}, {0.1, 68}}), "(228.5, 12.0, 0.1, 68.0)");
    EXPECT_EQ(concealZoneText(std::nullopt), "nil");
    EXPECT_EQ(concealZoneText(platform::Rect{{0, -300000}, {1440, 64}}),
              "Optional((0.0, -300000.0, 1440.0, 64.0))");
}

TEST(PanelSurfaceConcealPaths, NamedAndOrderedAsTheLegsLoopOverThem) {
    std::vector<std::string> names;
    for (const auto path : concealPaths) {
        names.emplace_back(concealPathName(path));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"withdrawn", "alphaHidden", "slidOffEdge"}));
}

} // namespace
} // namespace vorlane::probes
