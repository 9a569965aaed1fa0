/*
 * Checks the wording of the legibility report and the tallies behind it, using hand-made numbers
 * instead of rendered pictures. The line builders return text; some also add to a
 * LegibilityCounters the caller passes in, others set a pass flag by reference. Several tests
 * reuse one counter object across calls, so their totals cover the calls made up to that point.
 * Most expected lines are written out whole, which pins field order and decimals as well as the
 * verdict.
 */
#include "Probes/Marks/MarkLegibilityProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes::marks {
namespace {

// Fixes the luminances so that tests vary only name, floor and ratio. The ratio is taken as given
// and need not agree with them: ink 1 on 0.2 would really give 1.05 / 0.25 = 4.2. The surface
// luminance stays unset, which prints as "none".
MarkMeasurement measured(std::string name, double floor, double ratio) {
    MarkMeasurement m;
    m.name = std::move(name);
    m.floor = floor;
    m.ratio = ratio;
    m.inkLuminance = 1;
    m.surroundLuminance = 0.2;
    m.solvedInkLuminance = 1;
    m.solvedAlpha = 0.5;
    return m;
}

TEST(MarkLegibilityLines, AMarkPassesAtItsFloorAndFailsBelowIt) {
    LegibilityCounters counters;
    MarkMeasurement captured = measured("icon", 3, 2.5);
    captured.surfaceLuminance = 0.21404;
    const std::vector<std::string> lines = measurementLines(
        {measured("label", 4.5, 4.5), measured("label", 4.5, 4.49), captured}, "light/x", counters);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "LEGIBILITY: light/x label ratio=4.50 floor=4.5 surface=none ink=1.000 "
                         "surround=0.200 solvedInk=1.000 alpha=0.500 OK",
                         "LEGIBILITY: light/x label ratio=4.49 floor=4.5 surface=none ink=1.000 "
                         "surround=0.200 solvedInk=1.000 alpha=0.500 FAIL",
                         "LEGIBILITY: light/x icon ratio=2.50 floor=3.0 surface=0.2140 ink=1.000 "
                         "surround=0.200 solvedInk=1.000 alpha=0.500 FAIL"}));
    // The floor itself passes, so 4.50 against 4.5 is OK. The failures are 4.49 against 4.5 and
    // 2.50 against 3.
    EXPECT_EQ(counters.failures, 2);

    // An empty list still yields a line and a failure, so a scene in which nothing was measured
    // cannot pass unnoticed.
    LegibilityCounters none;
    EXPECT_EQ(measurementLines({}, "dark/y/rendered", none),
              (std::vector<std::string>{"LEGIBILITY: dark/y/rendered NO-MEASUREMENT FAIL"}));
    EXPECT_EQ(none.failures, 1);
}

TEST(MarkLegibilityLines, BoundsOnlyCountAsUnmeasured) {
    LegibilityCounters counters;
    // In order: name, floor, darkest and brightest possible surround, declared ink luminance,
    // plate alpha.
    SurroundBound bound{"label", 4.5, 0.0, 1.0, 0.9, 0.0};
    EXPECT_EQ(unmeasuredLines({bound}, "dark/z/unmeasured/not-captured", counters),
              (std::vector<std::string>{
                  "LEGIBILITY: dark/z/unmeasured/not-captured label floor=4.5 "
                  "surround=0.000..1.000 declaredInk=0.900 alpha=0.000 UNMEASURED"}));
    // The same counters go on from the call above: one bound, then one empty list, makes two
    // unmeasured entries and no failure.
    EXPECT_EQ(unmeasuredLines({}, "dark/z", counters),
              (std::vector<std::string>{"LEGIBILITY: dark/z NO-MARKS UNMEASURED"}));
    EXPECT_EQ(counters.unmeasured, 2);
    EXPECT_EQ(counters.failures, 0);
}

TEST(MarkLegibilityLines, PlateChecksCannotPassOnNothing) {
    LegibilityCounters counters;
    EXPECT_EQ(platesCheckedLine(0, counters), "LEGIBILITY: order/plates-checked count=0 FAIL");
    EXPECT_EQ(placementRecordedLine(3, counters), "LEGIBILITY: placement/recorded count=3 OK");
    EXPECT_EQ(counters.failures, 1);
    // With no plate over a mark there is no line at all; 2 of 4 gives a failing one. No counters
    // are passed, so the caller has to tally the result.
    EXPECT_FALSE(placementLine({4, 0}, "light/a", "layout"));
    EXPECT_EQ(placementLine({4, 2}, "light/a", "in-place"),
              "LEGIBILITY: light/a/in-place/placement 2 of 4 plate-appended-over-mark FAIL");
}

TEST(MarkLegibilityLines, TheArtworkKeepsItsSurroundAndCarriesContrastOfItsOwn) {
    struct Case {
        const char* name;
        std::optional<double> selfContrast;
        double around;
        bool passes;
        const char* line;
    };
    // Drift is the distance between the luminance around the artwork and the 0.2 beneath it: 0.214
    // gives 0.014 and passes, 0.221 gives 0.021 and fails. A missing self-contrast prints as 0.00
    // and fails even with no drift.
    const std::vector<Case> cases = {
        {"drift 0.014", 2.0, 0.214, true,
         "LEGIBILITY: AC3/artwork artwork selfContrast=2.00 floorImposed=no around=0.214 "
         "beneath=0.200 drift=0.014 OK"},
        {"drift 0.021", 2.0, 0.221, false,
         "LEGIBILITY: AC3/artwork artwork selfContrast=2.00 floorImposed=no around=0.221 "
         "beneath=0.200 drift=0.021 FAIL"},
        {"self-contrast 1.49", 1.49, 0.2, false,
         "LEGIBILITY: AC3/artwork artwork selfContrast=1.49 floorImposed=yes around=0.200 "
         "beneath=0.200 drift=0.000 FAIL"},
        // An artwork whose ink cannot be read has shown no contrast of its own.
        {"no ink reading", std::nullopt, 0.2, false,
         "LEGIBILITY: AC3/artwork artwork selfContrast=0.00 floorImposed=no around=0.200 "
         "beneath=0.200 drift=0.000 FAIL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at the opposite of the expected result, so a call that leaves the flag untouched
        // is caught.
        bool passed = !c.passes;
        EXPECT_EQ(artworkLine("artwork", c.selfContrast, c.around, 0.2, passed), c.line);
        EXPECT_EQ(passed, c.passes);
    }
}

TEST(MarkLegibilityLines, EqualPixelsAllowADriftOfAQuarter) {
    bool passed = false;
    EXPECT_EQ(equalPixelsLine(measured("label", 4.5, 7.10), measured("label", 4.5, 7.30), passed),
              "LEGIBILITY: AC6/equal-pixels label solid=7.10 image=7.30 drift=0.20 OK");
    EXPECT_TRUE(passed);
    // The flag is still true from the call above, so this call has to clear it: 7.40 - 7.10 = 0.30
    // is over the quarter, while 0.20 was within it.
    EXPECT_EQ(equalPixelsLine(measured("label", 4.5, 7.10), measured("label", 4.5, 7.40), passed),
              "LEGIBILITY: AC6/equal-pixels label solid=7.10 image=7.40 drift=0.30 FAIL");
    EXPECT_FALSE(passed);
}

TEST(MarkLegibilityLines, TheSolverPlatesOnlyInkThatFails) {
    LegibilityCounters counters;
    const std::string line = proportionateLine(counters);
    EXPECT_TRUE(line.starts_with("LEGIBILITY: AC9/proportionate passingSurfaceAlpha=0.000 "))
        << line;
    EXPECT_TRUE(line.ends_with(" OK")) << line;
    EXPECT_EQ(counters.failures, 0);
}

TEST(MarkLegibilityLines, ADisplacementSaysWhereItsMarkIsLost) {
    MarkDisplacement d;
    d.name = "label";
    d.floor = 4.5;
    d.atRest = measured("label", 4.5, 7.5);
    // Pairs of displacement in points and lowest ratio there. Against the floor of 4.5 the ratio
    // still holds at 2 points (5.0) and first falls short at 4 (4.4), so that is where the mark is
    // lost, although 8 points is worse.
    d.lowest = {{0.5, 7.2}, {1, 6.9}, {2, 5.0}, {4, 4.4}, {8, 3.1}};
    d.separation = {36, 192, 28, 1.0};
    EXPECT_EQ(displacementLine(d, "registration/light/solid-brightest"),
              "LEGIBILITY: registration/light/solid-brightest label floor=4.5 atRest=7.50 "
              "ink=1.000 surround=0.200 solvedInk=1.000 at0.5pt=7.20 at1.0pt=6.90 at2.0pt=5.00 "
              "at4.0pt=4.40 at8.0pt=3.10 inkPixels=36 surroundPixels=192 edgePixels=28 "
              "peakCoverage=1.000 lostAt=4.0pt");
    d.lowest = {{0.5, 7.2}};
    EXPECT_TRUE(displacementLine(d, "r").ends_with(" lostAt=none"));
}

TEST(MarkLegibilityLines, TheVerdictShowsHowCaptureAndSleepChanged) {
    // One unmeasured entry fails the verdict even with no failures. The flags come in pairs,
    // before and after: equal values print once, differing ones with an arrow, and a change alone
    // does not fail the verdict.
    EXPECT_EQ(
        verdictLine({0, 1, 5, 5}, true, true, false, false),
        "LEGIBILITY VERDICT: FAIL failures=0 unmeasured=1 capture=available displayAsleep=no");
    EXPECT_EQ(verdictLine({0, 0, 5, 5}, true, false, false, true),
              "LEGIBILITY VERDICT: OK failures=0 unmeasured=0 capture=available->absent "
              "displayAsleep=no->yes");
}

} // namespace
} // namespace vorlane::probes::marks
