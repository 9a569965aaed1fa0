#include "Probes/MediaCanvas/MediaSVGSpeedProbe.h"

#include "Probes/Kit/ProbeReport.h"
#include "Probes/MediaCanvas/MediaCanvasProbeKit.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::RecordedOutput;

TimelineSample sample(bool paused, double advance, std::int64_t frames) {
    return TimelineSample{paused, advance, frames};
}

TEST(MediaSVGSpeedProbe, AnyValueOfTheGateSelectsTheProbe) {
    EXPECT_TRUE(
        svgSpeedProbeRequested(test_support::launchOf({{"VORLANE_PROBE_SVG_SPEED", ""}}, {})));
    EXPECT_TRUE(
        svgSpeedProbeRequested(test_support::launchOf({{"VORLANE_PROBE_SVG_SPEED", "0"}}, {})));
    EXPECT_FALSE(svgSpeedProbeRequested(
        test_support::launchOf({{"VORLANE_PROBE_SVG_SPEED_FILE", "x"}}, {})));
}

TEST(MediaSVGSpeedProbe, TheTimelineFixtureRunsTheDotAcrossInAMinute) {
    std::vector<std::string> lines;
    std::istringstream stream(svgTimelineFixture());
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
                        "viewBox=\"0 0 100 100\">");
    EXPECT_EQ(lines[1], "  <circle id=\"probe-dot\" cx=\"0\" cy=\"50\" r=\"10\" fill=\"#c36\">");
    EXPECT_EQ(lines[2], "    <animate attributeName=\"cx\" from=\"0\" to=\"100\" dur=\"60s\" "
                        "repeatCount=\"indefinite\"/>");
    EXPECT_EQ(lines[3], "  </circle>");
    EXPECT_EQ(lines[4], "</svg>");
}

TEST(MediaSVGSpeedProbe, ASampleAdvancesOnlyWhenBothReadingsCame) {
    const SVGTimelineReading at2{false, 2.0};
    const SVGTimelineReading at3Paused{true, 3.25};
    EXPECT_EQ(timelineSampleFrom(at2, at3Paused, 60), sample(true, 1.25, 60));
    EXPECT_EQ(timelineSampleFrom(std::nullopt, at3Paused, 60), sample(true, 0.0, 60));
    EXPECT_EQ(timelineSampleFrom(at3Paused, std::nullopt, -1), sample(false, 0.0, -1));
    // Both missing: nothing moved, and paused reads false, so a free run fails.
    const auto none = timelineSampleFrom(std::nullopt, std::nullopt, 0);
    EXPECT_FALSE(timelineRunsFree(none));
    EXPECT_FALSE(timelineHeld(none));
}

TEST(MediaSVGSpeedProbe, FreeAndHeldAreStrictAndPrintTheWholeAdvance) {
    EXPECT_TRUE(timelineRunsFree(sample(false, 0.51, 60)));
    EXPECT_FALSE(timelineRunsFree(sample(false, 0.5, 60)));
    EXPECT_FALSE(timelineRunsFree(sample(true, 1.0, 60)));
    EXPECT_TRUE(timelineHeld(sample(true, 0.049, 0)));
    EXPECT_FALSE(timelineHeld(sample(true, 0.05, 0)));
    EXPECT_FALSE(timelineHeld(sample(false, 0.0, 0)));
    EXPECT_EQ(advanceDetail(sample(false, 0.97, 60)), "advance=1.0 paused=false");
    EXPECT_EQ(advanceDetail(sample(true, 0.0, 60)), "advance=0.0 paused=true");
    EXPECT_EQ(advanceDetail(sample(true, 2.5, 60)), "advance=3.0 paused=true");
}

struct DrivenCase {
    const char* name;
    TimelineSample sample;
    DrivenJudgement::Kind kind;
    const char* text;
};

TEST(MediaSVGSpeedProbe, PausedNoLongerStandsForDrivenWhenThePageHadFrames) {
    using Kind = DrivenJudgement::Kind;
    const std::vector<DrivenCase> cases = {
        {"driven at half", sample(true, 0.51, 65), Kind::held,
         "paused=true advance=0.51 frames=65"},
        // Held still although the page was given frames: paused alone does not pass.
        {"held, not driven", sample(true, 0.0, 65), Kind::failed,
         "paused=true advance=0.0 frames=65"},
        {"driven at full speed", sample(true, 1.0, 65), Kind::failed,
         "paused=true advance=1.0 frames=65"},
        {"on the lower bound", sample(true, 0.25, 65), Kind::failed,
         "paused=true advance=0.25 frames=65"},
        {"on the upper bound", sample(true, 0.75, 65), Kind::failed,
         "paused=true advance=0.75 frames=65"},
        {"left free", sample(false, 0.5, 65), Kind::failed, "paused=false advance=0.5 frames=65"},
        {"left free with no frames", sample(false, 0.0, 0), Kind::failed,
         "paused=false advance=0.0 frames=0"},
        {"no frames", sample(true, 0.0, 0), Kind::unmeasured,
         "paused=true unmeasured=driven-advance-off-display"},
        {"an unreadable count", sample(true, 0.5, -1), Kind::unmeasured,
         "paused=true unmeasured=driven-advance-off-display"},
    };
    for (const auto& each : cases) {
        const auto judgement = judgeDrivenTimeline(each.sample);
        EXPECT_EQ(judgement.kind, each.kind) << each.name;
        EXPECT_EQ(judgement.text, each.text) << each.name;
    }
}

TEST(MediaSVGSpeedProbe, ASeekOfTheTimelineMovesByMoreThanAHundredth) {
    EXPECT_EQ(seekDetail({std::nullopt, std::nullopt}), "animVal unread then unread");
    EXPECT_EQ(seekDetail({}), "animVal unread then unread");
    EXPECT_EQ(seekDetail({20.833333, 75.0}), "animVal 20.83 then 75.0");
    EXPECT_FALSE(timelineSeekMoved({std::nullopt, std::nullopt}));
    EXPECT_TRUE(timelineSeekMoved({20.833333, 75.0}));
    EXPECT_FALSE(timelineSeekMoved({20.0, 20.01}));
    EXPECT_TRUE(timelineSeekMoved({20.0, 20.02}));
}

TEST(MediaSVGSpeedProbe, APassCarriesEveryEntryOfTheLog) {
    const auto verdict = svgSpeedVerdict({}, {"a=true", "b=true (x=1)"});
    EXPECT_FALSE(verdict.failuresLine);
    EXPECT_EQ(verdict.line, "OK MEDIA-SVG-SPEED [a=true | b=true (x=1)]");
    EXPECT_EQ(verdict.status, 0);
}

TEST(MediaSVGSpeedProbe, AFailureNamesTheFailedAndCarriesEveryEntry) {
    const auto verdict = svgSpeedVerdict({"b", "d"}, {"a=true", "b=false", "d=false (y)"});
    EXPECT_EQ(verdict.failuresLine, "PROBE MEDIA-SVG-SPEED FAILURES: b, d");
    EXPECT_EQ(verdict.line, "FAIL MEDIA-SVG-SPEED failed: b, d [a=true | b=false | d=false (y)]");
    EXPECT_EQ(verdict.status, 1);
}

TEST(MediaSVGSpeedProbe, UnmeasuredCriteriaStayOutOfTheFailuresAndTheLog) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    reportProbeCriterionWithRecord(report, "leg-a", true, "advance=1.0 paused=false");
    reportProbeCriterionUnmeasured(report, "leg-k", "unmeasured=no-onscreen-opt-in");
    const auto verdict = svgSpeedVerdict(report.failures(), report.evidence());
    EXPECT_EQ(recorded.lines(), (std::vector<std::string>{
                                    "PROBE leg-a: OK (advance=1.0 paused=false)",
                                    "PROBE leg-k: UNMEASURED (unmeasured=no-onscreen-opt-in)"}));
    EXPECT_EQ(verdict.line, "OK MEDIA-SVG-SPEED [leg-a=true (advance=1.0 paused=false)]");
    EXPECT_EQ(verdict.status, 0);
}

} // namespace
} // namespace vorlane::probes
