#include "tests/ProbeLane/ProbeTranscriptCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probe_lane {
namespace {

struct TranscriptCase {
    std::string name;
    std::string output;
    int status = 0;
    ProbeExpectation expected;
    // A text the first problem found must contain; empty: the run keeps every rule.
    std::string problem;
    // How many rules the run breaks in all.
    std::size_t count = 1;
};

ProbeExpectation expecting(int status, std::string finalLine,
                           std::optional<std::string> requiredLine = std::nullopt) {
    return ProbeExpectation{status, std::move(finalLine), std::move(requiredLine)};
}

ProbeExpectation expectingEveryCriterionMeasured(int status, std::string finalLine) {
    auto expected = expecting(status, std::move(finalLine));
    expected.everyCriterionMeasured = true;
    return expected;
}

ProbeExpectation expectingPatterns(int status, std::string finalLine,
                                   std::vector<std::string> patterns) {
    auto expected = expecting(status, std::move(finalLine));
    expected.requiredPatterns = std::move(patterns);
    return expected;
}

// The expectation given only the final line's beginning: for a case about another rule, whose
// final line's rest is no part of what it checks.
ProbeExpectation beginning(ProbeExpectation expected) {
    expected.finalTail = ".*";
    return expected;
}

// The expectation of an entry that counts its pass as partial.
ProbeExpectation partial(ProbeExpectation expected) {
    expected.partial = true;
    return expected;
}

ProbeExpectation expectingTail(int status, std::string beginning, std::string tail) {
    auto expected = expecting(status, std::move(beginning));
    expected.finalTail = std::move(tail);
    return expected;
}

ProbeExpectation expectingPartial(int status, std::string finalLine) {
    auto expected = expecting(status, std::move(finalLine));
    expected.partial = true;
    return expected;
}

class TranscriptChecks : public testing::TestWithParam<TranscriptCase> {};

TEST_P(TranscriptChecks, FindExactlyTheBrokenRule) {
    const auto& run = GetParam();
    const auto problems = checkProbeTranscript(run.output, run.status, run.expected);
    if (run.problem.empty()) {
        EXPECT_TRUE(problems.empty()) << problems.front();
        return;
    }
    ASSERT_EQ(problems.size(), run.count) << (problems.empty() ? "no problem" : problems.back());
    EXPECT_NE(problems.front().find(run.problem), std::string::npos) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    ProbeLane, TranscriptChecks,
    testing::Values(
        // The mark legibility check: report lines judged OK or FAIL, then its verdict line.
        TranscriptCase{"TheLegibilityVerdictClosesItsReport",
                       "LEGIBILITY: light/brightest/solid/rendered label ratio=7.00 floor=4.5 "
                       "surface=none ink=0.000 surround=1.000 solvedInk=0.000 alpha=0.000 OK\n"
                       "LEGIBILITY VERDICT: OK failures=0 unmeasured=0 capture=absent "
                       "displayAsleep=no\n",
                       0, beginning(expecting(0, "LEGIBILITY VERDICT: OK failures=0")), ""},
        TranscriptCase{"ALegibilityFailureEndsWithStatusOne",
                       "LEGIBILITY: AC9/proportionate passingSurfaceAlpha=1.000 "
                       "failingSurfaceAlpha=1.000 FAIL\n"
                       "LEGIBILITY VERDICT: FAIL failures=1 unmeasured=0 capture=absent "
                       "displayAsleep=no\n",
                       0, beginning(expecting(1, "LEGIBILITY VERDICT: FAIL")), "says one verdict",
                       2},
        TranscriptCase{"ALegibilityPassOfUnmeasuredLinesMeasuredNothing",
                       "LEGIBILITY: dark/AC8/material-frosted/darkest/unmeasured/capture-failed "
                       "label floor=4.5 surround=0.000..1.000 declaredInk=1.000 alpha=0.000 "
                       "UNMEASURED\n"
                       "LEGIBILITY VERDICT: OK failures=0 unmeasured=0 capture=absent "
                       "displayAsleep=no\n",
                       0, beginning(expecting(0, "LEGIBILITY VERDICT: OK")),
                       "passed with nothing measured"},
        TranscriptCase{"ACaptureReportClosesWithItsStatus",
                       "=== OFFSPACE CAPTURE PROBE ===\ncurrent Space: 1\n\n"
                       "CONTROL_CAPTURE[WindowCapture] = REAL (64x64 alpha=1.000 variance=9.0 "
                       "distinct=12)\n\n=== PROBE DONE ===\n",
                       0, expecting(0, "=== PROBE DONE ==="), ""},
        TranscriptCase{"ACaptureReportWithNothingToShowClosesUnmeasured",
                       "=== OFFSPACE CAPTURE PROBE ===\nNO_OFFSPACE_WINDOW_FOUND\n\n"
                       "=== PROBE DONE ===\n",
                       2, expecting(2, "=== PROBE DONE ==="), ""},
        TranscriptCase{"ACaptureReportPassingWithoutACaptureLine",
                       "=== OFFSPACE CAPTURE PROBE ===\ncurrent Space: 1\n=== PROBE DONE ===\n", 0,
                       expecting(0, "=== PROBE DONE ==="), "passed with nothing measured"},
        TranscriptCase{
            "ACaptureReportRefusalIsAFailure",
            "=== OFFSPACE CAPTURE PROBE ===\nFAIL: current Space unreadable (accessibility "
            "bus or window pictures unavailable?)\n",
            0, beginning(expecting(0, "FAIL: current Space unreadable")), "one verdict"},
        TranscriptCase{"TheDamagedRebuildPassesAfterItsCount",
                       "damaged-filename=x.vorlanepreset\nrebuilt-entry-count=1\nOK\n", 0,
                       expecting(0, "OK"), ""},
        TranscriptCase{"TheDamagedRebuildPassingWithNoCount", "OK\n", 0, expecting(0, "OK"),
                       "nothing measured"},
        TranscriptCase{"TheDamagedRebuildsOwnFailureLine",
                       "damaged-filename=x.vorlanepreset\nrebuilt-entry-count=2\n"
                       "FAIL: expected exactly the one real sibling to survive, got 2\n",
                       0, beginning(expecting(1, "FAIL: expected exactly")),
                       "one verdict and the status", 2},
        TranscriptCase{"TheDirtyGatePassesAfterItsDeltas", "dirty-gate: deltas A=0 B=3 C=6\nOK\n",
                       0, expecting(0, "OK"), ""},
        TranscriptCase{"TheDirtyGatesLegFailure",
                       "dirty-gate: deltas A=2 B=3 C=6\n"
                       "FAIL: leg A: clean tick re-measured (deltas A=2 B=3 C=6)\n",
                       1, beginning(expecting(1, "FAIL: leg A: clean tick re-measured")), ""},
        TranscriptCase{"TheIconDensityPassesAfterItsReadings",
                       "icon-density: readings trimmed=(56.0, 56.0) backing=112x112 density=2.0\n"
                       "OK\n",
                       0, expecting(0, "OK"), ""},
        TranscriptCase{"TheLeafExtentPassingWithNoReadings", "OK\n", 0, expecting(0, "OK"),
                       "nothing measured"},
        TranscriptCase{"TheIconDensitysOwnFailureLine",
                       "FAIL: a no-op (full-bleed) result grew the cache, which should skip it\n",
                       1, beginning(expecting(1, "FAIL: a no-op (full-bleed)")), ""},
        TranscriptCase{"TheLeafExtentsFailureWithTheWrongStatus",
                       "FAIL: scale-linear (scale 1 (120.0, 14.0) vs scale 2 (240.0, 28.0) differ "
                       "beyond 1.0pt, the memo key likely omits backing scale)\n",
                       0, beginning(expecting(0, "FAIL: scale-linear")),
                       "one verdict and the status"},
        TranscriptCase{"TheSidebarExpansionPassesAfterItsReadings",
                       "sidebar-expansion: readings before=true after=true\nOK\n", 0,
                       expecting(0, "OK"), ""},
        TranscriptCase{"TheSidebarExpansionsFailureLine",
                       "sidebar-expansion: readings before=true after=false\n"
                       "FAIL: expanded before=true after=false\n",
                       1, expecting(1, "FAIL: expanded before=true after=false"), ""},
        TranscriptCase{"TheThicknessPassesAfterItsReadings",
                       "thickness: readings derived=64.0 substrate=64.0 chrome=64.0 "
                       "reserve=64.0\nOK\n",
                       0, expecting(0, "OK"), ""},
        TranscriptCase{"TheThicknessFailureWithTheWrongStatus",
                       "FAIL: thickness diverged (derived=64.0 substrate=64.5 chrome=64.0 "
                       "reserve=64.0)\n",
                       0, beginning(expecting(0, "FAIL: thickness diverged (")),
                       "one verdict and the status"},
        TranscriptCase{"TheIndicatorAppearanceLineCarriesItsReadings",
                       "OK APPEARANCE-RESOLVE-1 light:seed=true own=true member=true "
                       "recessive=true dark:seed=true own=true member=true recessive=true\n",
                       0, beginning(expecting(0, "OK APPEARANCE-RESOLVE-1")), ""},
        TranscriptCase{"TheSegmentContrastLineCarriesItsRatios",
                       "OK SEGMENT-CONTRAST-1 pixelRoute=rawSelfRender AC1 places=4 vsOwnHalo="
                       "[\"5.10\"] vsUntouchedSurface=[\"5.10\"] floor=3.00 pass=true paths=nil\n",
                       0, beginning(expecting(0, "OK SEGMENT-CONTRAST-1")), ""},
        TranscriptCase{"TheSegmentContrastRefusesItsFolder",
                       "UNMEASURED SEGMENT-CONTRAST-1 VORLANE_PROBE_SEGMENT_CONTRAST_DIR is "
                       "\"evidence\", which is not an absolute folder\n",
                       2, beginning(expecting(2, "UNMEASURED SEGMENT-CONTRAST-1")), ""},
        TranscriptCase{"TheMeterPlateLineCarriesItsRatios",
                       "OK METER-PLATE-1 fillVsRun=3.31 runVsIcon=5.79 floor=3.00 "
                       "fillColor=(0.00,0.48,1.00,1.00) runColor=(0.11,0.19,0.28,1.00) "
                       "iconColor=(0.40,0.69,1.00,1.00) unmeasured=[] path=nil\n",
                       0, beginning(expecting(0, "OK METER-PLATE-1")), ""},
        TranscriptCase{"TheMeterPlatesFailureWithoutSamplePoints",
                       "FAIL METER-PLATE-1 unmeasured=[samplePoints]\n", 1,
                       beginning(expecting(1, "FAIL METER-PLATE-1")), ""},
        TranscriptCase{"TheSlotRunLineCarriesItsScenariosAfterItsPictureLines",
                       "SLOT-RUN-1 PNG: capacity=4\n"
                       "OK SLOT-RUN-1 styleNone slots=4 singleMarkHidden=true; restyled pooled=0 "
                       "singleMarkShown=true\n",
                       0, beginning(expecting(0, "OK SLOT-RUN-1")), ""},
        TranscriptCase{"PassWithAMeasuredCriterion",
                       "PROBE FACT screens=1\nPROBE spawn: OK (pid 12)\n"
                       "OK DRAG every criterion held\n",
                       0, beginning(expecting(0, "OK DRAG")), ""},
        // A skipped criterion was not measured: the pass is partial, and its entry says so.
        TranscriptCase{"ASkippedCriterionMakesThePassPartial",
                       "PROBE FACT screens=1\nPROBE spawn: OK (pid 12)\n"
                       "PROBE later: SKIP (no second screen)\nOK DRAG every criterion held\n",
                       0, partial(beginning(expecting(0, "OK DRAG"))), ""},
        TranscriptCase{"ASkippedCriterionInAPassNotCountedPartial",
                       "PROBE spawn: OK (pid 12)\nPROBE later: SKIP (no second screen)\n"
                       "OK DRAG every criterion held\n",
                       0, beginning(expecting(0, "OK DRAG")), "does not count the pass as partial"},
        TranscriptCase{"NotBuiltProbeIsAcceptedWithItsStatus",
                       "UNMEASURED APP-LAUNCH unmeasured=every-leg reason=this probe is not "
                       "built yet\n",
                       2, beginning(expecting(2, "UNMEASURED APP-LAUNCH")), ""},
        TranscriptCase{"FailWithItsPlantedLine",
                       "PROBE a: OK\nPROBE b: FAIL (moved 3 px)\nFAIL DRAG failed: b\n", 1,
                       beginning(expecting(1, "FAIL DRAG", "PROBE b: FAIL (moved 3 px)")), ""},
        TranscriptCase{"AFailureSummaryAndLowerCaseUnmeasuredLines",
                       "PROBE a: unmeasured (no on-screen compositor)\nPROBE b: FAIL\n"
                       "PROBE TAG-X FAILURES: b\nFAIL TAG-X failed: b\n",
                       1, expecting(1, "FAIL TAG-X failed: b", "PROBE b: FAIL"), ""},
        TranscriptCase{"AnUnmeasuredSummaryBeforeItsFailLine",
                       "PROBE a: OK\nPROBE b: UNMEASURED (no screen)\n"
                       "PROBE TAG-X UNMEASURED: b\nFAIL TAG-X unmeasured=b\n",
                       1, expecting(1, "FAIL TAG-X unmeasured=b"), ""},
        TranscriptCase{"AnUnmeasuredSummaryOfAnotherTagIsNoSummary",
                       "PROBE a: OK\nPROBE TAG-Y UNMEASURED: b\nFAIL TAG-X unmeasured=b\n", 1,
                       beginning(expecting(1, "FAIL TAG-X")), "no verdict word"},
        TranscriptCase{"ASpacedSummaryNameIsNoSummary",
                       "PROBE a: OK\nPROBE TAG X FAILURES: b\nOK TAG-X held\n", 0,
                       beginning(expecting(0, "OK TAG-X")), "no verdict word"},
        TranscriptCase{"VerdictWordsInAnyCaseAndTheProbesOwnForm",
                       "PROBE a: ok\nPROBE b: short (12 of 20)\nMEDIA SPEED PROBE: OK fast\n", 0,
                       beginning(expecting(0, "MEDIA SPEED PROBE: OK")), ""},
        TranscriptCase{"OkWithNothingMeasured",
                       "PROBE a: SKIP (no screen)\nPROBE b: UNMEASURED (no dock)\n"
                       "OK DRAG every criterion held\n",
                       0, partial(beginning(expecting(0, "OK DRAG"))), "nothing measured"},
        // A precondition held is accepted beside what was measured, and is never a measurement.
        TranscriptCase{"PreconditionsBesideAMeasuredCriterion",
                       "PROBE PRECONDITION spawn: held (pid 12)\nPROBE PRECONDITION row: HELD\n"
                       "PROBE a: OK\nOK DRAG every criterion held\n",
                       0, beginning(expecting(0, "OK DRAG")), ""},
        TranscriptCase{"OnlyPreconditionsMeasureNothing",
                       "PROBE PRECONDITION spawn: held (pid 12)\n"
                       "PROBE PRECONDITION leg-a-the-picker-row-was-found: held (4 options)\n"
                       "PROBE b: UNMEASURED (no dock)\nOK DRAG every criterion held\n",
                       0, partial(beginning(expecting(0, "OK DRAG"))), "nothing measured"},
        TranscriptCase{"APreconditionWithAnotherVerdict",
                       "PROBE PRECONDITION spawn: OK (pid 12)\nPROBE a: OK\n"
                       "OK DRAG every criterion held\n",
                       0, beginning(expecting(0, "OK DRAG")),
                       "precondition without the verdict held"},
        TranscriptCase{"APreconditionThatFailed",
                       "PROBE PRECONDITION spawn: FAIL (no window)\nFAIL DRAG failed: spawn\n", 1,
                       beginning(expecting(1, "FAIL DRAG")),
                       "precondition without the verdict held"},
        TranscriptCase{"APreconditionWithADetailOutOfParentheses",
                       "PROBE PRECONDITION spawn: held pid 12\nPROBE a: OK\n"
                       "OK DRAG every criterion held\n",
                       0, beginning(expecting(0, "OK DRAG")),
                       "precondition without the verdict held"},
        TranscriptCase{"AnInformationLineMeasuresNothing",
                       "PROBE key-window-achieved: NO (refused)\nOK DRAG every criterion held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "nothing measured"},
        TranscriptCase{"CriterionLineWithoutAVerdict",
                       "PROBE a: fine\nPROBE b: OK\nOK DRAG every criterion held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "no verdict word"},
        TranscriptCase{"ASkipNamingTheLiveCheckItWaitsFor",
                       "PROBE a: OK\nPROBE b: SKIP needs:live-check (would open a window)\n"
                       "OK VERBS failed=[] unmeasured=[\"b\"]\n",
                       0, partial(expecting(0, "OK VERBS failed=[] unmeasured=[\"b\"]")), ""},
        TranscriptCase{"OnlyASkipNamesALiveCheck",
                       "PROBE a: OK needs:live-check (held)\nPROBE b: OK\nOK VERBS held\n", 0,
                       beginning(expecting(0, "OK VERBS")), "no verdict word"},
        TranscriptCase{"DetailOutsideParentheses",
                       "PROBE a: OK moved\nPROBE b: OK\nOK DRAG every criterion held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "no verdict word"},
        TranscriptCase{"FinalLineFollowedByMoreOutput",
                       "PROBE a: OK\nOK DRAG every criterion held\nPROBE late: OK\n", 0,
                       beginning(expecting(0, "PROBE late")), "not the last", 2},
        TranscriptCase{"StatusDisagreesWithTheFinalLine", "PROBE a: FAIL\nFAIL DRAG failed: a\n", 0,
                       beginning(expecting(0, "FAIL DRAG")), "another"},
        TranscriptCase{"UnexpectedStatus", "PROBE a: FAIL\nFAIL DRAG failed: a\n", 1,
                       beginning(expecting(0, "FAIL DRAG")), "not 0"},
        TranscriptCase{"AnotherFinalLineThanExpected",
                       "PROBE a: OK\nOK KEEP every criterion held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "does not begin"},
        TranscriptCase{"PlantedFailLineMissing",
                       "PROBE a: OK\nPROBE b: FAIL\nFAIL DRAG failed: b\n", 1,
                       expecting(1, "FAIL DRAG failed: b", "PROBE a: FAIL"), "no line reads"},
        TranscriptCase{"ForgedLineThroughAControlCharacter",
                       "PROBE a: OK (title\rOK DRAG)\nOK DRAG every criterion held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "control character"},
        TranscriptCase{
            "APatternHoldsAReadingToItsBounds",
            "PROBE a: FAIL (ratio=1.00 ground=3.55)\nFAIL DRAG failed: a\n", 1,
            beginning(expectingPatterns(1, "FAIL DRAG failed: a",
                                        {"PROBE a: FAIL [(]ratio=1[.]00 ground=[0-9.]+[)]"})),
            ""},
        TranscriptCase{
            "APatternMatchesTheFinalLineToo", "PROBE a: OK\nOK DRAG delta=0.0 worst=0.4\n", 0,
            beginning(expectingPatterns(0, "OK DRAG",
                                        {"OK DRAG delta=0[.]0 worst=0[.][0-4]", "PROBE a: OK"})),
            ""},
        TranscriptCase{"AReadingOutsideThePatternsBounds",
                       "PROBE a: FAIL (ratio=1.00 ground=x)\nFAIL DRAG failed: a\n", 1,
                       expectingPatterns(1, "FAIL DRAG failed: a",
                                         {"PROBE a: FAIL [(]ratio=1[.]00 ground=[0-9.]+[)]"}),
                       "no line matches"},
        // Every pattern must hold, each on a line of its own choosing.
        TranscriptCase{
            "OneOfTwoPatternsMatchingNoLine", "PROBE a: OK\nOK DRAG delta=0.0 worst=0.4\n", 0,
            expectingPatterns(0, "OK DRAG delta=0.0 worst=0.4", {"PROBE a: OK", "PROBE b: OK"}),
            "no line matches \"PROBE b: OK\""},
        // A pattern is held to whole lines: matching a line's beginning is not enough.
        TranscriptCase{"APatternMatchingOnlyPartOfALine",
                       "PROBE a: OK\nOK DRAG delta=0.0 worst=0.4\n", 0,
                       expectingPatterns(0, "OK DRAG delta=0.0 worst=0.4", {"OK DRAG delta=0[.]0"}),
                       "no line matches"},
        TranscriptCase{"APatternThatDoesNotCompile", "PROBE a: OK\nOK DRAG held\n", 0,
                       expectingPatterns(0, "OK DRAG held", {"OK DRAG ([.]"}),
                       "is not a regular expression"},
        TranscriptCase{"NoFinalLineAtAll", "PROBE a: OK\n", 0, beginning(expecting(0, "PROBE a")),
                       "not a final line"},
        TranscriptCase{"TheVerificationPassesOwnVerdict",
                       "live window count: 0\nsettings dispatched: true\nVERIFY OK\n", 0,
                       expecting(0, "VERIFY OK"), ""},
        TranscriptCase{"TheVerificationPassFailing",
                       "trash enablement seam (empty disables, full enables): false\n"
                       "VERIFY FAIL\n",
                       1, expecting(1, "VERIFY FAIL"), ""},
        TranscriptCase{"TheVerificationPassWithNothingChecked", "live window count: 0\nVERIFY OK\n",
                       0, expecting(0, "VERIFY OK"), "nothing measured"},
        TranscriptCase{"AVerificationVerdictWithTrailingText",
                       "settings dispatched: true\nVERIFY OK then some\n", 0,
                       beginning(expecting(0, "VERIFY OK")), "not a final line"},
        TranscriptCase{
            "AGrantedStoreThatWasRead",
            "bundleIdentifier=app.vorlane.app\npath=/s/recently-used.xbel\nbytes=40\n"
            "entries=0\nVERDICT: GRANTED (Vorlane reads this store with no extra grant)\n",
            0, beginning(expecting(0, "VERDICT: GRANTED")), ""},
        TranscriptCase{"AGrantWithNoReadBehindIt",
                       "path=/s/recently-used.xbel\nentries=0\n"
                       "VERDICT: GRANTED (Vorlane reads this store with no extra grant)\n",
                       0, beginning(expecting(0, "VERDICT: GRANTED")), "nothing measured"},
        TranscriptCase{"ADeniedStoreEndsAsAFailure",
                       "READ FAILED domain=generic code=13 description=Permission denied\n"
                       "VERDICT: DENIED (grant needed, Vorlane does not hold it)\n",
                       1, beginning(expecting(1, "VERDICT: DENIED")), ""},
        TranscriptCase{"AnUnmeasuredStoreWithTheStatusOfAFailure",
                       "bytes=3\nVERDICT: UNMEASURED (file readable, decode shape unverified)\n", 1,
                       beginning(expecting(1, "VERDICT: UNMEASURED")),
                       "one verdict and the status"},
        TranscriptCase{"ATaggedVerdictLineWithItsFailuresLine",
                       "PROBE leg-a: OK (Background)\nPROBE opacity-for-x: FAIL (kind=X)\n"
                       "PROBE BACKGROUND-KIND-GALLERY FAILURES: opacity-for-x\n"
                       "PROBE BACKGROUND-KIND-GALLERY: FAIL (the real page)\n",
                       1, beginning(expecting(1, "PROBE BACKGROUND-KIND-GALLERY: FAIL")), ""},
        TranscriptCase{"ATaggedVerdictLineWithNothingMeasured",
                       "PROBE a: SKIP (no screen)\nPROBE BACKGROUND-PICKER-ORDER: OK (a -> b)\n", 0,
                       partial(beginning(expecting(0, "PROBE BACKGROUND-PICKER-ORDER: OK"))),
                       "nothing measured"},
        TranscriptCase{"ATaggedUnmeasuredVerdictEndsWithTheStatusOfNothingMeasured",
                       "PROBE leg-c: OK\nPROBE leg-d: unmeasured (no readback)\n"
                       "PROBE PICKED-SHADER: UNMEASURED (leg-d)\n",
                       2, expecting(2, "PROBE PICKED-SHADER: UNMEASURED (leg-d)"), ""},
        TranscriptCase{"ATaggedUnmeasuredVerdictWithTheStatusOfAPass",
                       "PROBE leg-c: OK\nPROBE PICKED-SHADER: UNMEASURED (leg-d)\n", 0,
                       expecting(0, "PROBE PICKED-SHADER: OK"), "one verdict and the status", 2},
        TranscriptCase{"ALowerCaseProbeNameEndsOnItsOwnVerdict",
                       "PROBE ac1-a: OK\nPROBE ac2-b: FAIL (x=1)\n"
                       "PROBE file-kind: FAIL (ac2-b)\n",
                       1, beginning(expecting(1, "PROBE file-kind: FAIL")), ""},
        TranscriptCase{"ALowerCaseProbeNamesVerdictIsACriterionLineOfAnotherEntry",
                       "PROBE file-kind: OK (every criterion held)\n", 0,
                       expecting(0, "PROBE file-words: OK"), "not a final line", 2},
        TranscriptCase{"ALowerCaseCriterionIsNoTaggedVerdict", "PROBE leg-a: OK (Background)\n", 0,
                       beginning(expecting(0, "PROBE leg-a")), "not a final line"},
        TranscriptCase{"AFailuresLineOfNoTagHasNoVerdictWord",
                       "PROBE a FAILURES: b\nPROBE b: FAIL\nFAIL DRAG failed: b\n", 1,
                       beginning(expecting(1, "FAIL DRAG")), "no verdict word"},
        TranscriptCase{"UpperCaseCriterionNamesBeforeAnOrdinaryFinalLine",
                       "PROBE MEMBER-MENU-1: OK (resolved=y)\nOK MEMBER-MENU-2 resolved=a\n", 0,
                       beginning(expecting(0, "OK MEMBER-MENU-2")), ""},
        TranscriptCase{"AnotherTagsVerdictIsACriterionLine",
                       "PROBE BACKGROUND-PICKER-ORDER: OK (a -> b)\n", 0,
                       expecting(0, "PROBE BACKGROUND-KIND-GALLERY: OK"), "not a final line", 2},
        TranscriptCase{"LegLinesMeasureTheSpacedForm",
                       "LEG A: every key = true (realizable=4)\nLEG D: unmeasured (later)\n"
                       "BACKGROUND ASPECT MATRIX PROBE: OK\n",
                       0, expecting(0, "BACKGROUND ASPECT MATRIX PROBE: OK"), ""},
        TranscriptCase{"LegVerdictLinesMeasureTheSpacedForm",
                       "LEG A1-read: OK value=1.2s\nLEG B2-keeps: OK into=true, back out=true\n"
                       "unmeasured=tick (the live pointer)\nUNIFIED HIDING PROBE: OK (all)\n",
                       0, beginning(expecting(0, "UNIFIED HIDING PROBE: OK")), ""},
        TranscriptCase{"AFailedLegLineMeasuresTheSpacedForm",
                       "LEG B2-keeps: FAIL into=true, back out=false\n"
                       "UNIFIED HIDING PROBE: OK (all)\n",
                       0, beginning(expecting(0, "UNIFIED HIDING PROBE: OK")), ""},
        TranscriptCase{"LegLinesWithAWordThatOnlyBeginsLikeAVerdictMeasureNothing",
                       "LEG A1-read: OKAY value=1.2s\nLEG A2: FAILING\nLEG : OK\n"
                       "UNIFIED HIDING PROBE: OK (all)\n",
                       0, beginning(expecting(0, "UNIFIED HIDING PROBE: OK")), "nothing measured"},
        TranscriptCase{"LegVerdictLinesBeforeAnotherFormOfFinalLineMeasureNothing",
                       "LEG A1-read: OK value=1.2s\nOK DRAG every criterion held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "nothing measured"},
        TranscriptCase{"TheStageTeardownMeasuresWithItsReadings",
                       "STAGED pid=41 window=7 title=Untitled originalFrontmost=none\n"
                       "readings: windowStillPresent=false spaceCount=4->4 frontmost=nil "
                       "original=unknown\nSYNTHETIC-STAGE TEARDOWN: OK\n",
                       0, expecting(0, "SYNTHETIC-STAGE TEARDOWN: OK"), ""},
        TranscriptCase{"TheStageTeardownWithoutItsReadingsMeasuredNothing",
                       "STAGED pid=41 window=7 title=Untitled originalFrontmost=none\n"
                       "SYNTHETIC-STAGE TEARDOWN: OK\n",
                       0, expecting(0, "SYNTHETIC-STAGE TEARDOWN: OK"), "nothing measured"},
        TranscriptCase{"TheStageTeardownsFailureWithTheStatusOfAPass",
                       "readings: windowStillPresent=true spaceCount=4->4 frontmost=nil "
                       "original=unknown\nSYNTHETIC-STAGE TEARDOWN: FAIL residual-window\n",
                       0, beginning(expecting(0, "SYNTHETIC-STAGE TEARDOWN: FAIL")),
                       "one verdict and the status"},
        TranscriptCase{"TheStagesRefusalOfAForeignProcessEndsWithNothingMeasured",
                       "SYNTHETIC-STAGE: VORLANE_STAGE_PID names no stage instance\n", 2,
                       expecting(2, "SYNTHETIC-STAGE: VORLANE_STAGE_PID names no stage instance"),
                       ""},
        TranscriptCase{"UnmeasuredLegLinesMeasureNothing",
                       "LEG D: unmeasured (later)\nBACKGROUND ASPECT MATRIX PROBE: OK\n", 0,
                       expecting(0, "BACKGROUND ASPECT MATRIX PROBE: OK"), "nothing measured"},
        TranscriptCase{"TheFormatsProbesFindingsCountAsMeasured",
                       "PANEL MESSAGE: Choose media.\nREFUSAL DETAIL: No.\n"
                       "OK BAR-MEDIA-FORMATS the panel gates on exactly what the byte door will "
                       "open; no panel image was asked for\n",
                       0, beginning(expecting(0, "OK BAR-MEDIA-FORMATS")), ""},
        TranscriptCase{"TheFormatsProbePassingWithoutItsFindings",
                       "REFUSAL DETAIL: No.\nOK BAR-MEDIA-FORMATS the panel gates\n", 0,
                       beginning(expecting(0, "OK BAR-MEDIA-FORMATS")), "nothing measured"},
        TranscriptCase{"AnotherProbesPassDoesNotBorrowTheFormatsFindings",
                       "PANEL MESSAGE: Choose media.\nOK DRAG every criterion held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "nothing measured"},
        TranscriptCase{"TheSummaryProbesFindingsCountAsMeasured",
                       "MEDIA_SUMMARY: preferredMaxLayoutWidth=260.0 stringValue=No media.\n"
                       "MEDIA SUMMARY FITTING PROBE: OK\n",
                       0, expecting(0, "MEDIA SUMMARY FITTING PROBE: OK"), ""},
        TranscriptCase{"TheSummaryProbePassingWithoutItsFindings",
                       "MEDIA SUMMARY FITTING PROBE: OK\n", 0,
                       expecting(0, "MEDIA SUMMARY FITTING PROBE: OK"), "nothing measured"},
        TranscriptCase{"TheBadgeClipProbesCornerLinesCountAsMeasured",
                       "BADGE-CLIP ITEM end-end: geometricOverhangX=4.39 geometricOverhangY=4.39 "
                       "measuredOverhangX=4.50 measuredOverhangY=4.50\nBADGE-CLIP PROBE: OK\n",
                       0, expecting(0, "BADGE-CLIP PROBE: OK"), ""},
        TranscriptCase{"TheBadgeClipProbePassingWithoutACornerLine", "BADGE-CLIP PROBE: OK\n", 0,
                       expecting(0, "BADGE-CLIP PROBE: OK"), "nothing measured"},
        TranscriptCase{"ASpacedNameMeasuringNothingEndsWithStatusTwo",
                       "BADGE-CLIP PROBE: UNMEASURED no badge overhangs by more than 0.5 pt\n", 2,
                       beginning(expecting(2, "BADGE-CLIP PROBE: UNMEASURED")), ""},
        TranscriptCase{"ASpacedNameMeasuringNothingWithStatusZero",
                       "BADGE-CLIP PROBE: UNMEASURED no badge overhangs by more than 0.5 pt\n", 0,
                       beginning(expecting(0, "BADGE-CLIP PROBE: UNMEASURED")), "one verdict"},
        TranscriptCase{"TheOverhangSweepsOverlapCountsAsMeasured",
                       "BADGE-OVERHANG SWEEP: first overlap at itemSide=36 gap=-1\n"
                       "BADGE-OVERHANG PROBE: OK\n",
                       0, expecting(0, "BADGE-OVERHANG PROBE: OK"), ""},
        TranscriptCase{"TheOverhangProbePassingWithoutItsSweep",
                       "BADGE-OVERHANG SWEEP: itemSide=36 gap=8 clearance=8.1pt\n"
                       "BADGE-OVERHANG PROBE: OK\n",
                       0, expecting(0, "BADGE-OVERHANG PROBE: OK"), "nothing measured"},
        TranscriptCase{"TheProfileProbesReadingsMeasureNothing",
                       "PROBE catalog: 3 profiles [\"Work\"]\nPROBE live-marks: [:]\n"
                       "PROBE evidence: /x/browser-profile-flat.png size=1x1\n"
                       "PROBE config-excerpt: text\nPROBE a: OK\n"
                       "OK BROWSER-PROFILE-BADGE every driven criterion held\n",
                       0, beginning(expecting(0, "OK BROWSER-PROFILE-BADGE")), ""},
        TranscriptCase{"TheProfileProbesReadingsAloneMeasureNothing",
                       "PROBE catalog: 3 profiles\n"
                       "OK BROWSER-PROFILE-BADGE every driven criterion held\n",
                       0, beginning(expecting(0, "OK BROWSER-PROFILE-BADGE")), "nothing measured"},
        TranscriptCase{"TheHeldItemProbesReadingsMeasureNothing",
                       "PROBE display-asleep: false\nPROBE rendered: probe.drag.a,probe.drag.b\n"
                       "PROBE image: /x/br1-held-between-a-and-b.png\n"
                       "OK DOCUMENT-HOLD-1 failed=[] unmeasured=[]\n",
                       0, beginning(expecting(0, "OK DOCUMENT-HOLD-1")), "nothing measured"},
        TranscriptCase{"AnotherProbeDoesNotBorrowTheHeldItemProbesReadings",
                       "PROBE rendered: probe.drag.a\nPROBE a: OK\nOK FOLDER-HOLD-1 failed=[]\n", 0,
                       beginning(expecting(0, "OK FOLDER-HOLD-1")), "no verdict word"},
        TranscriptCase{"TheFolderTowerProbesPicturesAndPreflightMeasureNothing",
                       "PROBE display-asleep: false\nPROBE image: /x/857-after.png size=3x4\n"
                       "PROBE beside-opens: OK (column anchor=nil rows=0)\n"
                       "OK NESTED-OPEN-1 failed=[] display-asleep=false blind-spot=[x]\n",
                       0, beginning(expecting(0, "OK NESTED-OPEN-1 failed=[]")), ""},
        TranscriptCase{"TheFolderTowerProbesReadingsAloneMeasureNothing",
                       "PROBE image: /x/frame2-grid.png\nPROBE stored-files: saved=true\n"
                       "OK FOLDER-EXPANSION-1 failed=[]\n",
                       0, beginning(expecting(0, "OK FOLDER-EXPANSION-1")), "nothing measured"},
        TranscriptCase{
            "TheDocumentDropProbesReadingsMeasureNothing",
            "PROBE display-asleep: false\nPROBE ax-trusted: true\n"
            "PROBE rendered: probe.drag.acceptsText,type:trash\n"
            "PROBE image: /x/ac3-accepts.png\nPROBE ac3: OK (marked=takesDrop)\n"
            "PROBE ac6-note: fixtureStillAtItsPath=false\n"
            "PROBE stateless-file: /s/config.vorlanepreset\n"
            "OK DOC-DROP-1 failed=[] unmeasured=[ac9-launcher-pin]\n",
            0, partial(expecting(0, "OK DOC-DROP-1 failed=[] unmeasured=[ac9-launcher-pin]")), ""},
        TranscriptCase{"TheDocumentDropProbesReadingsAloneMeasureNothing",
                       "PROBE display-asleep: false\nPROBE rendered: a\n"
                       "OK DOC-DROP-1 failed=[] unmeasured=[]\n",
                       0, beginning(expecting(0, "OK DOC-DROP-1")), "nothing measured"},
        TranscriptCase{"TheChoiceLoadShortfallListMeasuresNothing",
                       "PROBE a: OK\nPROBE b: SHORT (1 could not be: x)\n"
                       "PROBE choice-load SHORTFALLS: b: 1 could not be: x\n"
                       "OK CHOICE-LOAD every criterion held\n",
                       0, expecting(0, "OK CHOICE-LOAD every criterion held"), ""},
        TranscriptCase{"TheChoiceLoadShortfallListAloneMeasuresNothing",
                       "PROBE choice-load SHORTFALLS: b: 1 could not be: x\n"
                       "OK CHOICE-LOAD every criterion held\n",
                       0, beginning(expecting(0, "OK CHOICE-LOAD")), "nothing measured"},
        TranscriptCase{"AnotherProbeDoesNotBorrowTheChoiceLoadShortfallList",
                       "PROBE choice-load SHORTFALLS: b: x\nPROBE a: OK\n"
                       "OK FOLDER-HOLD-1 failed=[]\n",
                       0, beginning(expecting(0, "OK FOLDER-HOLD-1")), "no verdict word"},
        TranscriptCase{"AnotherProbeDoesNotBorrowTheDocumentDropProbesReadings",
                       "PROBE ac6-note: fixtureStillAtItsPath=true\nPROBE a: OK\n"
                       "OK FOLDER-HOLD-1 failed=[]\n",
                       0, beginning(expecting(0, "OK FOLDER-HOLD-1")), "no verdict word"},
        TranscriptCase{"AnotherProbeDoesNotBorrowTheProfileProbesReadings",
                       "PROBE catalog: 3 profiles\nPROBE a: OK\nOK DRAG every criterion held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "no verdict word"},
        TranscriptCase{
            "TheBurstProbesStackReadingsMeasureNothing",
            "PROBE gesture-history-burst-setup-steps-drained: [\"the item you moved\"]\n"
            "PROBE gesture-history-burst-rename-1-target: group:usergroup:x (2 members)\n"
            "PROBE a: OK (step=nil)\n"
            "PROBE gesture-history-burst-rename-2-target: group:usergroup:x (2 members)\n"
            "GESTURE HISTORY BURST PROBE: OK\n",
            0, expecting(0, "GESTURE HISTORY BURST PROBE: OK"), ""},
        TranscriptCase{
            "TheBurstProbesReadingsAloneMeasureNothing",
            "PROBE gesture-history-burst-rename-1-target: group:usergroup:x (2 members)\n"
            "GESTURE HISTORY BURST PROBE: OK\n",
            0, expecting(0, "GESTURE HISTORY BURST PROBE: OK"), "nothing measured"},
        TranscriptCase{
            "AnotherProbeDoesNotBorrowTheBurstProbesReadings",
            "PROBE gesture-history-burst-rename-1-target: group:usergroup:x (2 members)\n"
            "PROBE a: OK\nCUSTOMIZE ITEM LIVE-APPLY PROBE: OK\n",
            0, expecting(0, "CUSTOMIZE ITEM LIVE-APPLY PROBE: OK"), "no verdict word"},
        TranscriptCase{
            "TheMintingProbesListingsMeasureNothing",
            "PROBE history-live-burst-mints-one-snapshot: OK (count=1)\n"
            "PROBE history-live-directory-listing: [\"a.vorlanepreset\", \"history-index.json\"]\n"
            "PROBE history-live-index-entry: filename=a.vorlanepreset kind=automatic diff=[] "
            "writtenByBuild=nil\n"
            "HISTORY SNAPSHOT LIVE PROBE: OK\n",
            0, expecting(0, "HISTORY SNAPSHOT LIVE PROBE: OK"), ""},
        TranscriptCase{"TheMintingProbesListingsAloneMeasureNothing",
                       "PROBE history-live-directory-listing: []\n"
                       "HISTORY SNAPSHOT LIVE PROBE: OK\n",
                       0, expecting(0, "HISTORY SNAPSHOT LIVE PROBE: OK"), "nothing measured"},
        TranscriptCase{"AnotherProbeDoesNotBorrowTheMintingProbesListings",
                       "PROBE history-live-directory-listing: []\nPROBE a: OK\n"
                       "HISTORY APPLY LIVE PROBE: OK\n",
                       0, expecting(0, "HISTORY APPLY LIVE PROBE: OK"), "no verdict word"},
        TranscriptCase{"TheFocusProbesReadingsMeasureNothing",
                       "PROBE focus-spawn: OK (A pid 5 window 1, B pid 6 window 2)\n"
                       "PROBE focus-hide-warmup-frontmost-error: 0\n"
                       "PROBE focus-hide-sync-trigger-error: 0\n"
                       "PROBE focus-hide-sync-timing: +50ms=true +150ms=true +500ms=true\n"
                       "PROBE focus-hide-deferred-trigger-error: 0 "
                       "A.isHidden-before-trigger-check=false\n"
                       "PROBE focus-hide-roster-survival: before-hide-present=true "
                       "after-hide-present=false (informational)\n"
                       "PROBE focus-maximize-size-write: error=0 requested=(1.0, 1.0) "
                       "actual=(1.0, 1.0) clamped=false\n"
                       "FOCUS PROBE: OK\n",
                       0, expecting(0, "FOCUS PROBE: OK"), ""},
        TranscriptCase{"TheFocusProbesReadingsAloneMeasureNothing",
                       "PROBE focus-hide-sync-timing: +50ms=true +150ms=true +500ms=true\n"
                       "FOCUS PROBE: OK\n",
                       0, expecting(0, "FOCUS PROBE: OK"), "nothing measured"},
        TranscriptCase{"AnotherProbeDoesNotBorrowTheFocusProbesReadings",
                       "PROBE focus-hide-sync-timing: +50ms=true\nPROBE a: OK\n"
                       "FOCUS KEEP-SET PROBE: OK\n",
                       0, expecting(0, "FOCUS KEEP-SET PROBE: OK"), "no verdict word"},
        TranscriptCase{
            "TheFocusMaximizeReadingsMeasureNothing",
            "PROBE focus-live-maximize-90-center: frame=(72.0, 65.0, 1296.0, 720.0) "
            "availableArea=(0.0, 25.0, 1440.0, 800.0) measured widthPct=90 heightPct=90\n"
            "PROBE focus-live-maximize-skips-fullscreen: SKIPPED (helper window did not accept "
            "AXFullScreen)\n"
            "PROBE a: OK\nFOCUS LIVE APPLY PROBE: OK\n",
            0, expecting(0, "FOCUS LIVE APPLY PROBE: OK"), ""},
        TranscriptCase{"TheGuardDiagnosticAloneMeasuresNothing",
                       "PROBE guard-diagnostic: frontmost=Optional(9) focusedElementOwner=3\n"
                       "FOCUS MAXIMIZE GUARD PROBE: OK\n",
                       0, expecting(0, "FOCUS MAXIMIZE GUARD PROBE: OK"), "nothing measured"},
        TranscriptCase{"AnotherProbeDoesNotBorrowTheFocusReadings",
                       "PROBE guard-diagnostic: frontmost=nil\nPROBE a: OK\n"
                       "FOCUS DIM PROBE: OK\n",
                       0, expecting(0, "FOCUS DIM PROBE: OK"), "no verdict word"},
        TranscriptCase{"TheBadgesProbesCensusCountsAsMeasured",
                       "BADGES: activation windowcount=active notifications=active\n"
                       "BADGES: registeredPanes=3 arbiter=4sections/4rows producers=[] "
                       "conserved=true unique=true\nBADGES PROBE: OK\n",
                       0, expecting(0, "BADGES PROBE: OK"), ""},
        TranscriptCase{"TheBadgesProbePassingWithoutItsCensus",
                       "BADGES: activation windowcount=active notifications=active\n"
                       "BADGES PROBE: OK\n",
                       0, expecting(0, "BADGES PROBE: OK"), "nothing measured"},
        TranscriptCase{"TheDeclaredIconBoardCountsAsMeasured",
                       "DECLARED-ICON PROBE: image=/e/declared-icon-reach.png size=560x100\n"
                       "DECLARED-ICON PROBE: OK matchedDeclared=true unmatchedReal=true "
                       "disabledReal=true overrideWins=true\n",
                       0, beginning(expecting(0, "DECLARED-ICON PROBE: OK")), ""},
        TranscriptCase{"TheDeclaredIconProbePassingWithoutItsBoard",
                       "DECLARED-ICON PROBE: OK matchedDeclared=true\n", 0,
                       beginning(expecting(0, "DECLARED-ICON PROBE: OK")), "nothing measured"},
        TranscriptCase{"CaseLinesBeforeTheirOwnPassVerdict",
                       "OK icon-row/a ground=panel-surface plate=false expected=false\n"
                       "IMAGE /e/946-a.png\nPASS CAPTION-GROUND-946\n",
                       0, expecting(0, "PASS CAPTION-GROUND-946"), ""},
        TranscriptCase{"CaseLinesBeforeTheirOwnFailVerdict",
                       "FAIL icon-row/a ground=panel-surface plate=true expected=false\n"
                       "FAIL icon-row/a render produced no PNG\n"
                       "FAIL CAPTION-GROUND-946 failures=2\n",
                       1, beginning(expecting(1, "FAIL CAPTION-GROUND-946 failures=")), ""},
        TranscriptCase{"ThePassVerdictWithoutCases",
                       "IMAGE /e/946-a.png\nPASS CAPTION-GROUND-946\n", 0,
                       expecting(0, "PASS CAPTION-GROUND-946"), "nothing measured"},
        TranscriptCase{"CaseLinesBeforeAnotherProbesVerdictAreFinals",
                       "OK icon-row/a plate=false\nOK DRAG every criterion held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "is a final line but is not the last",
                       3},
        TranscriptCase{"TheBarCapturesLineIsItsFinding",
                       "BAR CAPTURE PROBE: OK size=1440x56 ax_trust=true "
                       "population=UNVERIFIABLE path=/tmp/x/vorlane-panel-capture.png\n",
                       0, beginning(expecting(0, "BAR CAPTURE PROBE: OK size=")), ""},
        TranscriptCase{"ABarCaptureOkWithoutItsSizeMeasuredNothing", "BAR CAPTURE PROBE: OK\n", 0,
                       expecting(0, "BAR CAPTURE PROBE: OK"), "nothing measured"},
        TranscriptCase{"TheCompactionToolsSizeLineEndsItsRun",
                       "SIZE:scalar=0.000>icon=22>gap=-16.5>labels=kept>condensed\n", 0,
                       expecting(0, "SIZE:scalar=0.000>icon=22>gap=-16.5>labels=kept>condensed"),
                       ""},
        TranscriptCase{"ASizeLineIsAPassNotAFailure",
                       "SIZE:scalar=1.000>icon=44>gap=9.8>labels=kept>fit\n", 1,
                       beginning(expecting(1, "SIZE:scalar=")), "one verdict and the status (1)"},
        TranscriptCase{"TheLeaveReserveLineCarriesItsOwnFindings",
                       "OK AUTO-HIDE-LEAVE-RESERVE-1 idleNotOverhangCovered=true claimed=true\n", 0,
                       beginning(expecting(0, "OK AUTO-HIDE-LEAVE-RESERVE-1")), ""},
        TranscriptCase{"TheRenderToolsOkLineNamesItsPicture",
                       "CUSTOMIZE ITEM RENDER PROBE: OK (/tmp/x.png)\n", 0,
                       beginning(expecting(0, "CUSTOMIZE ITEM RENDER PROBE: OK")), ""},
        TranscriptCase{"AnotherProbesBareOkLineStillMeasuresNothing",
                       "OK AUTO-HIDE-LEAVE-RESERVE-2 fine\n", 0,
                       beginning(expecting(0, "OK AUTO-HIDE-LEAVE-RESERVE-2")), "nothing measured"},
        TranscriptCase{"TheConcealProbesVerdictReadingsCountAsMeasured",
                       "OK PANEL-SURFACE-CONCEAL no conceal path pays [ABC samples=12 "
                       "found_drawing=0 | E surfaces_constructed=1]\n",
                       0, beginning(expecting(0, "OK PANEL-SURFACE-CONCEAL")), ""},
        TranscriptCase{"TheLegacyPinVerdictCarriesItsMarkers",
                       "OK IMPORT-LEGACY-PIN importResult=imported(warnings=0) "
                       "liveMarkerBeforeImport=Optional(1) landedMarker=Optional(3) "
                       "landedOrderPresent=true healedMarker=Optional(1) "
                       "healedOrderPresent=Optional(false)\n",
                       0, beginning(expecting(0, "OK IMPORT-LEGACY-PIN")), ""},
        TranscriptCase{"TheLegacyPinPassingWithoutItsMarkers", "OK IMPORT-LEGACY-PIN fine\n", 0,
                       beginning(expecting(0, "OK IMPORT-LEGACY-PIN")), "nothing measured"},
        TranscriptCase{"TheExpansionVerdictCarriesBothApproaches",
                       "OK EXPAND-SYM-1 totalsMatch=true left[expansion=yes total=(1.0,1.0) "
                       "glides=1 from=(0.0,0.0) release=(0.0,0.0) appears=0] right[expansion=yes "
                       "total=(1.0,1.0) glides=1 from=(0.0,0.0) release=(0.0,0.0) appears=0]\n",
                       0, beginning(expecting(0, "OK EXPAND-SYM-1")), ""},
        TranscriptCase{"TheExpansionPassingWithoutItsApproaches", "OK EXPAND-SYM-1 fine\n", 0,
                       beginning(expecting(0, "OK EXPAND-SYM-1")), "nothing measured"},
        TranscriptCase{
            "TheJoinSlotVerdictCarriesItsSweeps",
            "OK JOIN-SLOT-1 aligned[fresh:want=[0, 1] got=[\"0\", \"1\"] "
            "sweep:readings=[0, 1, 2] monotone=true distinct=3] divergent[fresh:want=[0, "
            "1] got=[\"0\", \"1\"] sweep:readings=[0, 1, 2] monotone=true distinct=3] "
            "cfg=held\n",
            0, beginning(expecting(0, "OK JOIN-SLOT-1")), ""},
        TranscriptCase{"TheJoinSlotPassingWithoutItsLegs", "OK JOIN-SLOT-1 cfg=held\n", 0,
                       beginning(expecting(0, "OK JOIN-SLOT-1")), "nothing measured"},
        TranscriptCase{"TheFoldClickVerdictCarriesTheRaisedWindows",
                       "OK FOLD-CLICK-1 roster=176 foldedRun=169 host=probe.drag.fold105 "
                       "clicked=probe.drag.fold106 raised=[probe.drag.fold106]\n",
                       0, beginning(expecting(0, "OK FOLD-CLICK-1")), ""},
        TranscriptCase{"TheFoldClickPassingWithoutItsReadings", "OK FOLD-CLICK-1 fine\n", 0,
                       beginning(expecting(0, "OK FOLD-CLICK-1")), "nothing measured"},
        TranscriptCase{"TheLaunchingMarkVerdictCarriesItsLegs",
                       "OK LAUNCHING-MARK-1 displayAsleep=false legA: spawned=true "
                       "sawWillLaunch=true sawDidLaunch=true willBeforeDid=true "
                       "bothCarryBundleID=true legB: sourceActive=true\n",
                       0, beginning(expecting(0, "OK LAUNCHING-MARK-1")), ""},
        TranscriptCase{"TheLauncherIdentityVerdictCarriesItsCriteria",
                       "OK LAUNCHER-IDENTITY subject=app.vorlane.fixture.viewer ac4 mint=0.0001s "
                       "name=0.0001s | ac1 ref=hostImage(app.vorlane.fixture.viewer) OK\n",
                       0, beginning(expecting(0, "OK LAUNCHER-IDENTITY")), ""},
        TranscriptCase{"TheLauncherIdentityPassingWithoutItsCriteria",
                       "OK LAUNCHER-IDENTITY subject=app.vorlane.fixture.viewer\n", 0,
                       beginning(expecting(0, "OK LAUNCHER-IDENTITY")), "nothing measured"},
        TranscriptCase{"TheUnresponsiveMarkVerdictCarriesItsLegs",
                       "OK UNRESPONSIVE-MARK-1 displayAsleep=false legA: spawned=true "
                       "trippedOnSuspend=true clearedOnResume=true legB: markActive=true\n",
                       0, beginning(expecting(0, "OK UNRESPONSIVE-MARK-1")), ""},
        TranscriptCase{"TheUnresponsiveMarkPassingWithoutItsMonitorReadings",
                       "OK UNRESPONSIVE-MARK-1 displayAsleep=false legA: spawn failed, no fixture "
                       "instance\n",
                       0, beginning(expecting(0, "OK UNRESPONSIVE-MARK-1")), "nothing measured"},
        TranscriptCase{"TheSurfaceTintVerdictCarriesItsKinds",
                       "OK SURFACE-TINT-KINDS one shared tint draws over every kind the picker "
                       "offers. leg-a-strength-zero-draws-what-it-drew-before: self route, 1 of 2 "
                       "options byte-identical at zero, unmeasured=[]; "
                       "leg-b-the-self-render-moves-toward-the-tint: self route, "
                       "moved=[solid-system[40]] unmeasured=[]\n",
                       0, beginning(expecting(0, "OK SURFACE-TINT-KINDS")), ""},
        TranscriptCase{"TheSurfaceTintPassingWithoutItsKinds",
                       "OK SURFACE-TINT-KINDS one shared tint draws over every kind the picker "
                       "offers.\n",
                       0, beginning(expecting(0, "OK SURFACE-TINT-KINDS")), "nothing measured"},
        TranscriptCase{"TheThemeReadCadenceVerdictCarriesItsCosts",
                       "OK THEME-READ-CADENCE moving (video): displayAsleepAtStart=false cost: "
                       "n=10 avgMs=2.2 worstMs=4.9 | drift: landings=1, no second reading\n",
                       0, beginning(expecting(0, "OK THEME-READ-CADENCE")), ""},
        TranscriptCase{"TheThemeReadCadencePassingWithoutACost",
                       "OK THEME-READ-CADENCE moving (video): displayAsleepAtStart=false "
                       "cost=unmeasured (no capture pair landed)\n",
                       0, beginning(expecting(0, "OK THEME-READ-CADENCE")), "nothing measured"},
        TranscriptCase{"TheLaunchingMarkPassingWithoutItsLegs",
                       "OK LAUNCHING-MARK-1 displayAsleep=false\n", 0,
                       beginning(expecting(0, "OK LAUNCHING-MARK-1")), "nothing measured"},
        TranscriptCase{"ThePanelShadowVerdictCarriesItsLegs",
                       "OK PANEL-SHADOW the bar casts a shadow by default [display_asleep=false "
                       "| A requested=true draws=true frame=1440x64 framed=1464x86]\n",
                       0, beginning(expecting(0, "OK PANEL-SHADOW")), ""},
        TranscriptCase{"ThePanelShadowPassingWithoutItsLegs",
                       "OK PANEL-SHADOW the bar casts a shadow by default [display_asleep=false]\n",
                       0, beginning(expecting(0, "OK PANEL-SHADOW")), "nothing measured"},
        TranscriptCase{"TheOriginParityVerdictCarriesItsDrift",
                       "OK ORIGIN-PARITY strip: offset=(0.0,0.0) worstDrift=0.0 members=3\n", 0,
                       beginning(expecting(0, "OK ORIGIN-PARITY")), ""},
        TranscriptCase{"TheOriginParityPassingWithoutItsDrift", "OK ORIGIN-PARITY strip\n", 0,
                       beginning(expecting(0, "OK ORIGIN-PARITY")), "nothing measured"},
        TranscriptCase{"TheMinimizedFoldVerdictCarriesItsSubviewCounts",
                       "OK MINIMIZED-FOLD legA(keeps-place-draws-3)=true; "
                       "legF(live-subviews-kept=3-folded=2)=true; images=/tmp/x\n",
                       0, beginning(expecting(0, "OK MINIMIZED-FOLD")), ""},
        TranscriptCase{"TheMinimizedFoldPassingWithoutItsLegs", "OK MINIMIZED-FOLD images=/x\n", 0,
                       beginning(expecting(0, "OK MINIMIZED-FOLD")), "nothing measured"},
        TranscriptCase{"TheMinimizedMarkVerdictCarriesItsLegs",
                       "OK MINIMIZED-MARK display-asleep=false; observed-processes=1; "
                       "fixture=app.vorlane.fixture.utility; before-minimize held=false; "
                       "attribute-set=true; ledger-marked-after=12ms; attribute-cleared=true; "
                       "ledger-cleared-after=9ms; live-state-keys=[\"signify:minimized\"]; "
                       "mark-on-opacity=0.72; mark-off-opacity=1.0; "
                       "mark-off-other-state-opacity=0.72; png=\n",
                       0, beginning(expecting(0, "OK MINIMIZED-MARK")), ""},
        TranscriptCase{"TheMinimizedMarkPassingWithoutItsLegs",
                       "OK MINIMIZED-MARK display-asleep=false; observed-processes=1; png=\n", 0,
                       beginning(expecting(0, "OK MINIMIZED-MARK")), "nothing measured"},
        TranscriptCase{"TheGroupingSwitchPassingWithoutItsIdentities",
                       "OK GROUP-SWITCH-1 groupedPrecondition=true\n", 0,
                       beginning(expecting(0, "OK GROUP-SWITCH-1")), "nothing measured"},
        TranscriptCase{"TheConcealProbePassingWithoutItsReadings",
                       "OK PANEL-SURFACE-CONCEAL no conceal path pays\n", 0,
                       beginning(expecting(0, "OK PANEL-SURFACE-CONCEAL")), "nothing measured"},
        TranscriptCase{"ADragFramesVerdictReadingsCountAsMeasured",
                       "OK RINV-1 reorder=0 join=0 create=0 ingroup=0 xgroup=0 leave-valid=0 "
                       "limbo-offbar=0\n",
                       0, beginning(expecting(0, "OK RINV-1")), ""},
        TranscriptCase{"ADragFramePassingWithoutItsReadings", "OK SETTLE-1 fine\n", 0,
                       beginning(expecting(0, "OK SETTLE-1")), "nothing measured"},
        TranscriptCase{"AMemberFramesReadingsCountUnderItsOwnCasedTag",
                       "OK REUSE-member persisting=2 rebuilt=0 count=2\n", 0,
                       beginning(expecting(0, "OK REUSE-member")), ""},
        TranscriptCase{"AMemberFramePassingWithoutItsReadings", "OK RINV-member fine\n", 0,
                       beginning(expecting(0, "OK RINV-member")), "nothing measured"},
        TranscriptCase{"TheGroupCrossFitVerdictCarriesItsReadings",
                       "OK GROUP-CROSS-FIT-1 pressureIsReal=true memberScaled=true "
                       "reportedCross=22.0 containerFrameCross=22.0 maxMemberCross=14.0 "
                       "frameMatchesReported=true membersFitFrame=true memberViews=2\n",
                       0, beginning(expecting(0, "OK GROUP-CROSS-FIT-1")), ""},
        TranscriptCase{"ADrawnFitLegPassingWithoutItsReadings", "OK DRAWN-FIT-PLAIN fine\n", 0,
                       beginning(expecting(0, "OK DRAWN-FIT-PLAIN")), "nothing measured"},
        TranscriptCase{"AnotherDragFramesReadingsDoNotCount", "OK SETTLE-2 moveCount=1\n", 0,
                       beginning(expecting(0, "OK SETTLE-2")), "nothing measured"},
        TranscriptCase{"ALabelPassCarriesItsMeasuredWidths",
                       "OK RENDER-OVERRIDE-LABEL cap=64 sanitizedWidth=63.5\n", 0,
                       beginning(expecting(0, "OK RENDER-OVERRIDE-LABEL")), ""},
        TranscriptCase{"ALabelPassWithoutItsWidthMeasuresNothing",
                       "OK RENDER-OVERRIDE-LABEL cap=64\n", 0,
                       beginning(expecting(0, "OK RENDER-OVERRIDE-LABEL")), "nothing measured"},
        TranscriptCase{"TheBoundaryProbesAlignLinesCountAsItsFindings",
                       "SECTION BOUNDARY ALIGN mid: thickness=4.0 markCenter=71.0 "
                       "alignedGapCenter=71.0 rawGapCenter=70.7 OK\nSECTION BOUNDARY PROBE: OK\n",
                       0, expecting(0, "SECTION BOUNDARY PROBE: OK"), ""},
        TranscriptCase{"TheBoundaryProbesPassWithoutAnAlignLine", "SECTION BOUNDARY PROBE: OK\n", 0,
                       expecting(0, "SECTION BOUNDARY PROBE: OK"), "nothing measured"},
        TranscriptCase{"AReleaseFramesReadingsCountAsMeasured",
                       "OK RELEASE-CONTINUITY atMouseUp drawn=true atReleaseRect=true "
                       "origin=70,34; afterSettle joinedAsMember=true members=3\n",
                       0, beginning(expecting(0, "OK RELEASE-CONTINUITY")), ""},
        TranscriptCase{"AFlightFramePassingWithoutItsReadings", "OK FLIGHT-DRAW-1 fine\n", 0,
                       beginning(expecting(0, "OK FLIGHT-DRAW-1")), "nothing measured"},
        TranscriptCase{"AnotherReleaseFramesReadingsDoNotCount",
                       "OK RELEASE-BLINK-2 twoMember[glides=1]\n", 0,
                       beginning(expecting(0, "OK RELEASE-BLINK-2")), "nothing measured"},
        TranscriptCase{"TheSweepsReadingsAfterItsDraftedOrdersCountAsMeasured",
                       "drafted orders: abcd -> bacd -> bcad -> bcda\n"
                       "OK PREVIEW-SINGULARITY-1 samples=120 shiftOffsetSamples=0 "
                       "heldRepositionSamples=0 draftChanges=3 revisits=0 "
                       "reachedEveryOrdinal=true cfg=held\n",
                       0, beginning(expecting(0, "OK PREVIEW-SINGULARITY-1")), ""},
        TranscriptCase{"AnInGroupPassWithoutItsWidthMeasuresNothing", "OK INGROUP-1 yIndex=0\n", 0,
                       beginning(expecting(0, "OK INGROUP-1")), "nothing measured"},
        TranscriptCase{"AJoinPassBorrowsNoOtherFramesReadings", "OK JOIN-1 order=[]\n", 0,
                       beginning(expecting(0, "OK JOIN-1")), "nothing measured"},
        TranscriptCase{"AGapFramesClaimMapsBeforeItsReadingsCountAsMeasured",
                       "claim map (leading boundary):  -[10..12] G[14..16]\n"
                       "claim map (trailing boundary): -[40..38] G[36..34]\n"
                       "OK SIDE-MIRROR-1 neutral leading=4 trailing=4 overhang leading=0 "
                       "trailing=0 cfg=held\n",
                       0, beginning(expecting(0, "OK SIDE-MIRROR-1")), ""},
        TranscriptCase{"AGapFramePassingWithoutItsReadings",
                       "claim map (leading boundary):  -[10..12]\nOK SIDE-MIRROR-1 cfg=held\n", 0,
                       beginning(expecting(0, "OK SIDE-MIRROR-1")), "nothing measured"},
        TranscriptCase{"AnotherGapFramesReadingsDoNotCount",
                       "OK GAP-FUNNEL-1 distinctCorridors=[\"nil\"] cfg=held\n", 0,
                       beginning(expecting(0, "OK GAP-FUNNEL-1")), "nothing measured"},
        TranscriptCase{"AnotherProbesPassDoesNotBorrowTheConcealReadings",
                       "OK DRAG every criterion held [ABC samples=12]\n", 0,
                       beginning(expecting(0, "OK DRAG")), "nothing measured"},
        TranscriptCase{"AnUnmeasuredCriterionWhereEveryOneMustBeMeasured",
                       "PROBE a: OK\nPROBE b: UNMEASURED (no screen)\nOK TAG-X [a=true]\n", 0,
                       beginning(expectingEveryCriterionMeasured(0, "OK TAG-X")),
                       "leaves a criterion unmeasured"},
        TranscriptCase{"EveryCriterionMeasuredAsRequired",
                       "PROBE a: OK\nPROBE b: FAIL (no proxy list)\nFAIL TAG-X [a=true]\n", 1,
                       beginning(expectingEveryCriterionMeasured(1, "FAIL TAG-X")), ""},
        TranscriptCase{"ASkippedCriterionWhereEveryOneMustBeMeasured",
                       "PROBE a: OK\nPROBE b: SKIP (no proxy list)\nOK TAG-X [a=true]\n", 0,
                       beginning(expectingEveryCriterionMeasured(0, "OK TAG-X")),
                       "leaves a criterion unmeasured"},
        TranscriptCase{
            "TheUndoVisualLinesCarryTheirDetailBare",
            "PROBE settings-undo-visual-capture-before: OK path=/e/undo-visual-before.png\n"
            "PROBE settings-undo-visual-edit-committed: FAIL value=nil\n"
            "FAIL UNDO-VISUAL failed: settings-undo-visual-edit-committed\n",
            1, beginning(expecting(1, "FAIL UNDO-VISUAL")), ""},
        TranscriptCase{"AnotherProbesBareDetailIsRefused",
                       "PROBE settings-undo-live-writes-no-file: OK value=nil\nOK DRAG held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "no verdict word", 2},
        TranscriptCase{"AnUndoVisualVerdictWithNoDetailAfterTheBlank",
                       "PROBE settings-undo-visual-capture-before: OK \nOK UNDO-VISUAL held\n", 0,
                       beginning(expecting(0, "OK UNDO-VISUAL")), "no verdict word", 2},
        TranscriptCase{"TheUndoPicturesQuitFlushLine",
                       "PROBE settings-undo-visual-undo-restores: OK before=default after=default\n"
                       "PROBE settings-undo-visual-quit-flush: flushed=true\n"
                       "OK UNDO-VISUAL the edit landed\n",
                       0, beginning(expecting(0, "OK UNDO-VISUAL")), ""},
        TranscriptCase{"TheQuitFlushLineOfAnotherProbeIsRefused",
                       "PROBE settings-undo-visual-quit-flush: flushed=true\nPROBE a: OK\n"
                       "OK DRAG every criterion held\n",
                       0, beginning(expecting(0, "OK DRAG")), "no verdict word"},
        TranscriptCase{"TheRelaunchReadingsBeforeItsUnmeasuredLine",
                       "PROBE settings-undo-relaunch-persisted-value: value=liquidGlass\n"
                       "PROBE settings-undo-relaunch-canUndo: false\n"
                       "PROBE settings-undo-visual-capture-after-relaunch: OK path=/e/a.png\n"
                       "UNMEASURED UNDO-RELAUNCH-CHECK unmeasured=every-leg reason=r\n",
                       2, beginning(expecting(2, "UNMEASURED UNDO-RELAUNCH-CHECK")), ""},
        TranscriptCase{"AnotherProbeDoesNotBorrowTheRelaunchReadings",
                       "PROBE settings-undo-relaunch-canUndo: false\nPROBE a: OK\n"
                       "OK DRAG every criterion held\n",
                       0, beginning(expecting(0, "OK DRAG")), "no verdict word"},
        TranscriptCase{
            "AStageSwitchThatLanded",
            "STAGE: seeded lastActiveWindow history at 2\nSTAGE: switch to 2 landed=true\n", 0,
            expecting(0, "STAGE: switch to 2 landed=true"), ""},
        TranscriptCase{"AStageSwitchThatDidNotLandIsAFailure", "STAGE: switch to 2 landed=false\n",
                       0, beginning(expecting(0, "STAGE: switch to 2 landed=")), "says one verdict",
                       1},
        TranscriptCase{"TheSeedingLineIsNoFinalLine",
                       "STAGE: seeded lastActiveWindow history at 2\n", 0,
                       beginning(expecting(0, "STAGE: seeded")), "not a final line"},
        TranscriptCase{"AStageRefusalEndsWithStatusOne", "STAGE: VORLANE_CLICK_X/Y missing\n", 1,
                       expecting(1, "STAGE: VORLANE_CLICK_X/Y missing"), ""},
        TranscriptCase{"AStageDumpEndsWithTheDesktops",
                       "current raw: Optional(\"1\") effective: Optional(\"1\")\n"
                       "ordered: [\"1\", \"2\", \"3\", \"4\"]\n",
                       0, beginning(expecting(0, "ordered: ")), ""},
        TranscriptCase{"TheSubpageCheckPassesOnItsFindings",
                       "SUBPAGES: config=absent, controls render at their declared defaults\n"
                       "SUBPAGES: partsPresented=true pageDefersToFirstPart=true\n"
                       "SUBPAGES: PASS\n",
                       0, expecting(0, "SUBPAGES: PASS"), ""},
        TranscriptCase{"TheSubpageCheckPassingWithoutFindingsMeasuredNothing", "SUBPAGES: PASS\n",
                       0, expecting(0, "SUBPAGES: PASS"), "nothing measured"},
        TranscriptCase{"TheSubpageCheckWithoutAPageFails",
                       "SUBPAGES: config=absent, controls render at their declared defaults\n"
                       "SUBPAGES: FAIL the bar extension registered no page\n",
                       1, beginning(expecting(1, "SUBPAGES: FAIL")), ""},
        TranscriptCase{"ASubpageFailureWithStatusZeroIsCaught",
                       "SUBPAGES: partsPresented=false pageDefersToFirstPart=true\n"
                       "SUBPAGES: FAIL\n",
                       0, expecting(0, "SUBPAGES: FAIL"), "says one verdict"},
        TranscriptCase{"TheWorldModelPassesOnItsParity",
                       "=== WORLD MODEL PROBE (parity) ===\nALL-SPACES PARITY OK\n"
                       "CURRENT-SPACE PARITY OK\nWORLD MODEL PROBE OK\n",
                       0, expecting(0, "WORLD MODEL PROBE OK"), ""},
        TranscriptCase{"TheWorldModelPassingWithoutItsParityMeasuredNothing",
                       "=== WORLD MODEL PROBE (parity) ===\nWORLD MODEL PROBE OK\n", 0,
                       expecting(0, "WORLD MODEL PROBE OK"), "nothing measured"},
        TranscriptCase{"AWorldModelStageFailureIsItsFinalLine",
                       "store total window ids: 1 -> [7]\n"
                       "FAIL: all-Spaces parity, missing from store=[9] extra in store=[]\n",
                       1, beginning(expecting(1, "FAIL: all-Spaces parity")), ""},
        TranscriptCase{"AnUnreadableWindowListLeavesTheWorldModelUnmeasured",
                       "WORLD MODEL PROBE UNMEASURED (the window list is unreadable)\n", 2,
                       beginning(expecting(2, "WORLD MODEL PROBE UNMEASURED")), ""},
        TranscriptCase{"TheWindowListSamplingEndsInItsPolicy",
                       "tick 1/15: count=3\nflicker set (disappeared-then-reappeared): [5]\n"
                       "VERDICT: FLICKERS 1 ids\nEviction policy indicated: an N-absent-tick "
                       "grace is required\n",
                       0, beginning(expecting(0, "Eviction policy indicated: ")), ""},
        TranscriptCase{"AWindowListPolicyWithoutAVerdictMeasuredNothing",
                       "tick 1/15: count=3\nEviction policy indicated: first-absent-tick\n", 0,
                       beginning(expecting(0, "Eviction policy indicated: ")), "nothing measured"},
        TranscriptCase{"TheSwipeSignalWordsAreInformation",
                       "PROBE reference-activeSpaceDidChangeNotification: FIRED at 2026-12-30 "
                       "19:00:00 +0000\nPROBE linux-activeWindowChanged: FIRED, 35ms behind the "
                       "reference\nPROBE nsevent-scrollWheel-phaseBegan: UNAVAILABLE (no global "
                       "input monitor)\nPROBE nsworkspace-didHideApplication: NOT-FIRED\n"
                       "SWIPE SIGNAL PROBE: OK (swipe observed)\n",
                       0, beginning(expecting(0, "SWIPE SIGNAL PROBE: OK")), ""},
        TranscriptCase{"ACandidateFiringIsNoMeasurementOfItsOwn",
                       "PROBE linux-activeWindowChanged: FIRED (reference never fired)\n"
                       "SWIPE SIGNAL PROBE: OK (swipe observed)\n",
                       0, beginning(expecting(0, "SWIPE SIGNAL PROBE: OK")), "nothing measured"},
        TranscriptCase{"AFiredWordGluedToMoreIsNoVerdict",
                       "PROBE a: FIREDX\nPROBE b: OK\nOK DRAG held\n", 0,
                       beginning(expecting(0, "OK DRAG")), "no verdict word"},
        TranscriptCase{"CutOffLastLine", "PROBE a: OK\nOK DRAG every criterion held", 0,
                       beginning(expecting(0, "OK DRAG")), "line feed"},
        TranscriptCase{"ThePlacementAuthorityVerdictCarriesItsLegs",
                       "OK PLACEMENT-SCHEMA-AUTHORITY [(key: \"marker1_landed_at_target\", "
                       "value: true), (key: \"real_order_kept\", value: true)]\n",
                       0, beginning(expecting(0, "OK PLACEMENT-SCHEMA-AUTHORITY")), ""},
        TranscriptCase{"ThePanelSurfaceOpacityVerdictCarriesItsLegs",
                       "OK PANEL-SURFACE-OPACITY no surface stops the bar blending [A options=7 "
                       "measured=7 | B alpha_checked=3 agreed=3 | modal=false]\n",
                       0, beginning(expecting(0, "OK PANEL-SURFACE-OPACITY")), ""},
        TranscriptCase{"ThePanelSurfaceOpacityPassingWithoutItsLegs",
                       "OK PANEL-SURFACE-OPACITY no surface stops the bar blending [modal=false]\n",
                       0, beginning(expecting(0, "OK PANEL-SURFACE-OPACITY")), "nothing measured"},
        TranscriptCase{
            "ThePlacementAuthorityPassingWithoutItsLegs", "OK PLACEMENT-SCHEMA-AUTHORITY []\n", 0,
            beginning(expecting(0, "OK PLACEMENT-SCHEMA-AUTHORITY")), "nothing measured"},
        // The update checks' verdicts: a final line for entries that expect the form, measured
        // by the reading printed before it.
        TranscriptCase{"TheAutoCheckVerdictFollowsItsReading",
                       "vorlane.update.automaticChecks=false\n"
                       "OK: ships off, matching update.json automaticChecks\n",
                       0, beginning(expecting(0, "OK: ships off")), ""},
        TranscriptCase{"TheAutoCheckVerdictWithoutItsReading",
                       "OK: ships off, matching update.json automaticChecks\n", 0,
                       beginning(expecting(0, "OK: ships off")), "nothing measured"},
        TranscriptCase{"AFeedCheckFailingWithStatusZero",
                       "update-feed probe: checking http://127.0.0.1:1/feed.json, channels=[], "
                       "expecting no update\nFAIL: updater error (the feed was not read)\n",
                       0, beginning(expecting(0, "FAIL: ")), "says one verdict"},
        TranscriptCase{"AFeedRefusalIsUnmeasured",
                       "UNMEASURED: VORLANE_PROBE_UPDATE_FEED_URL is required\n", 2,
                       beginning(expecting(2, "UNMEASURED: VORLANE_PROBE_UPDATE_FEED_URL")), ""},
        TranscriptCase{"AnInstallVerdictCarriesItsDownloads",
                       "OK: installed version 2.0.0 is on disk [downloads=[a.archive] "
                       "fullBytes=9 installedVersion=2.0.0]\n",
                       0, beginning(expecting(0, "OK: installed version 2.0.0")), ""},
        TranscriptCase{"AColonVerdictBeforeTheEndIsASecondFinal",
                       "FAIL: expected off, got on\nOK: ships off, matching update.json x\n", 0,
                       beginning(expecting(0, "OK: ships off")), "is not the last", 3},
        TranscriptCase{"AColonLineIsNoFinalForOtherProbes",
                       "FAIL: noted on the way\nPROBE a: OK\nOK DRAG held\n", 0,
                       beginning(expecting(0, "OK DRAG")), ""},
        // A final line is compared whole: one more criterion left unmeasured after an open
        // list, or a longer count, is another final line, not a longer one.
        TranscriptCase{"OneMoreUnmeasuredCriterionAfterTheListIsAnotherFinalLine",
                       "PROBE a: OK\nPROBE b: UNMEASURED (no system refusal to stage)\n"
                       "PROBE c: UNMEASURED (no alert to read)\n"
                       "OK FORCE-QUIT every driven leg held. unmeasured: b, c\n",
                       0, expectingPartial(0, "OK FORCE-QUIT every driven leg held. unmeasured: b"),
                       "the final line is not"},
        TranscriptCase{"ALongerCountIsAnotherFinalLine",
                       "PROBE moves: OK\nOK SETTLE-1 moveCount=10\n", 0,
                       expecting(0, "OK SETTLE-1 moveCount=1"), "the final line is not"},
        TranscriptCase{"TheExpectedCountIsTheFinalLine",
                       "PROBE moves: OK\nOK SETTLE-1 moveCount=1\n", 0,
                       expecting(0, "OK SETTLE-1 moveCount=1"), ""},
        // Where the end of a final line is readings nothing fixes, the entry gives its beginning
        // and a pattern for the rest, which must match that rest whole.
        TranscriptCase{"ATailMatchesTheRestOfTheFinalLine",
                       "PROBE moves: OK\nOK SETTLE-1 moveCount=1 seconds=0.25\n", 0,
                       expectingTail(0, "OK SETTLE-1 moveCount=1 seconds=", "[0-9]+[.][0-9]+"), ""},
        TranscriptCase{"ATailMustMatchTheWholeRest",
                       "PROBE moves: OK\nOK SETTLE-1 moveCount=1 seconds=0.25 moveCount=10\n", 0,
                       expectingTail(0, "OK SETTLE-1 moveCount=1 seconds=", "[0-9]+[.][0-9]+"),
                       "does not match"},
        TranscriptCase{
            "ATailAfterAnotherBeginning", "PROBE moves: OK\nOK SETTLE-1 moveCount=2 seconds=0.25\n",
            0, expectingTail(0, "OK SETTLE-1 moveCount=1 seconds=", ".*"), "does not begin"},
        TranscriptCase{
            "ATailThatIsNoRegularExpression", "PROBE moves: OK\nOK SETTLE-1 moveCount=1\n", 0,
            expectingTail(0, "OK SETTLE-1 ", "moveCount=(1"), "is not a regular expression"},
        // A pass that leaves a criterion unmeasured is partial, and its entry says so; one that
        // measured every one is not.
        TranscriptCase{"APassLeavingACriterionUnmeasuredIsPartial",
                       "PROBE a: OK\nPROBE b: UNMEASURED (no browser to open)\n"
                       "OK LINK-HOLD-1 failed=[] unmeasured=[b]\n",
                       0, expecting(0, "OK LINK-HOLD-1 failed=[] unmeasured=[b]"),
                       "does not count the pass as partial"},
        TranscriptCase{"APassNamingWhatItLeftUnmeasuredIsPartial",
                       "PROBE a: OK\nOK LINK-HOLD-1 failed=[] unmeasured=[b]\n", 0,
                       expecting(0, "OK LINK-HOLD-1 failed=[] unmeasured=[b]"),
                       "does not count the pass as partial"},
        TranscriptCase{"APartialPassCountedAsPartial",
                       "PROBE a: OK\nPROBE b: UNMEASURED (no browser to open)\n"
                       "OK LINK-HOLD-1 failed=[] unmeasured=[b]\n",
                       0, expectingPartial(0, "OK LINK-HOLD-1 failed=[] unmeasured=[b]"), ""},
        TranscriptCase{"AnEmptyUnmeasuredListIsAWholePass",
                       "PROBE a: OK\nOK DOCUMENT-HOLD-1 failed=[] unmeasured=[]\n", 0,
                       expecting(0, "OK DOCUMENT-HOLD-1 failed=[] unmeasured=[]"), ""},
        TranscriptCase{
            "UnmeasuredNoneIsAWholePass",
            "PROBE a: OK\nOK APPLICATION-KEEP every driven criterion held. unmeasured: none\n", 0,
            expecting(0, "OK APPLICATION-KEEP every driven criterion held. unmeasured: none"), ""},
        TranscriptCase{"APartialPassThatLeftNothingUnmeasured",
                       "PROBE a: OK\nOK DOCUMENT-HOLD-1 failed=[] unmeasured=[]\n", 0,
                       expectingPartial(0, "OK DOCUMENT-HOLD-1 failed=[] unmeasured=[]"),
                       "left nothing unmeasured"},
        TranscriptCase{"ThePreReleaseVerdictFollowsItsMeasurement",
                       "PRERELEASE_CHANNEL: present=true offRead=false offChannels=[] "
                       "offButtonState=0 onRead=true onChannels=[\"prerelease\"] "
                       "onButtonState=1\nPRERELEASE CHANNEL PROBE: OK\n",
                       0, expecting(0, "PRERELEASE CHANNEL PROBE: OK"), ""}),
    [](const testing::TestParamInfo<TranscriptCase>& info) { return info.param.name; });

// A criterion that fell short without failing its probe leaves the pass whole, and the run
// names it so the lane's summary can count it; a run that did not pass names none.
TEST(ProbeLaneChecker, APassNamesItsFirstShortfall) {
    struct Case {
        std::string output;
        int status;
        std::string finalLine;
        std::string shortfall;
    };
    const std::vector<Case> cases{
        {"PROBE a: OK\nPROBE b: SHORT (12 of 20)\nPROBE c: short (3 of 4)\nOK DRAG held\n", 0,
         "OK DRAG held", "PROBE b: SHORT (12 of 20)"},
        {"PROBE a: OK\nPROBE b: OK\nOK DRAG held\n", 0, "OK DRAG held", ""},
        {"PROBE a: FAIL\nPROBE b: SHORT (12 of 20)\nFAIL DRAG failed: a\n", 1,
         "FAIL DRAG failed: a", ""},
    };
    for (const auto& run : cases) {
        ProbeRunFindings findings;
        const auto problems = checkProbeTranscript(run.output, run.status,
                                                   expecting(run.status, run.finalLine), &findings);
        EXPECT_TRUE(problems.empty()) << run.output << (problems.empty() ? "" : problems.front());
        EXPECT_EQ(findings.shortfall, run.shortfall) << run.output;
    }
}

TEST(ProbeLaneChecker, EmptyOutputIsRefused) {
    const auto problems = checkProbeTranscript("", 2, expecting(2, "UNMEASURED"));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), "the probe wrote nothing");
}

} // namespace
} // namespace vorlane::probe_lane
