// What the probe lane holds every probe's run to, whatever the probe: its standard output read
// line by line and its exit status, against what the lane's entry expects of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probe_lane {

struct ProbeExpectation {
    int status = 0;
    // The final line, whole; with finalTail, the text the final line begins with.
    std::string finalLine;
    // A line that must appear, as it stands: the FAIL line a planted fault must cause.
    std::optional<std::string> requiredLine;
    // A stage that can measure every criterion accepts no criterion reported unmeasured.
    bool everyCriterionMeasured = false;
    // Regular expressions (ECMAScript), each of which some line, the final one included, must
    // match as a whole: for a reading whose exact value nothing fixes, only its form or bounds.
    std::vector<std::string> requiredPatterns;
    // A regular expression (ECMAScript) the rest of the final line after finalLine must match as
    // a whole, for a final line that ends in readings whose exact values nothing fixes.
    std::optional<std::string> finalTail;
    // The entry counts its pass as partial: the run leaves a criterion it names unmeasured. A
    // pass whose entry does not accepts no criterion reported unmeasured, and one whose entry
    // does must leave one so.
    bool partial = false;
};

// What a run says of itself beyond its verdict, for the lane's summary.
struct ProbeRunFindings {
    // The first criterion line of a pass that fell short of a target without failing its probe
    // ("SHORT"); empty when the run carried none or did not pass.
    std::string shortfall;
};

// Every rule the run breaks, each as one sentence; empty when it keeps them all:
// - every line that begins "PROBE " is a fact line ("PROBE FACT ...") or a criterion line
//   "PROBE <criterion>: <verdict>", then nothing or " (<detail>)", with a verdict word (OK, FAIL,
//   SKIP, UNMEASURED or SHORT, in any letter case; YES and NO for a line of information, which
//   measures nothing; FIRED, NOT-FIRED and UNAVAILABLE, with any detail after the word, for
//   whether a signal came), a precondition "PROBE PRECONDITION <name>: held", then nothing or
//   " (<detail>)" (what the probe needed before it could measure: held is its only verdict, and
//   it never counts as a criterion reported OK or FAIL), or a probe's failure summary
//   "PROBE <TAG> FAILURES: <names>";
// - no line holds a control character (a detail that could forge a line must arrive escaped);
// - exactly one final line ("OK ", "FAIL " or "UNMEASURED " and the tag, a spaced name with
//   "PROBE: OK", "PROBE: FAIL" or "PROBE: UNMEASURED", the verification pass's "VERIFY OK" or
//   "VERIFY FAIL", or the store grant diagnostics' "VERDICT: GRANTED (", "VERDICT: DENIED (" or
//   "VERDICT: UNMEASURED (" and its reason, or the compaction tool's "SIZE:scalar=" line, a
//   pass, or the off-desktop capture report's "=== PROBE DONE ===" or its refusal "FAIL:
//   current Space unreadable (", a failure; the stage commands' "STAGE: " result lines, a
//   switch's "landed=true" a pass and "landed=false" a failure, a dump's "ordered: " line; the
//   world model check's "WORLD MODEL PROBE OK", "WORLD MODEL PROBE UNMEASURED (" or the FAIL line
//   of its failed stage; the window list check's "Eviction policy indicated: " line), and it is
//   the last line written;
// - the final line's verdict agrees with the exit status (OK and GRANTED 0, FAIL and DENIED 1,
//   UNMEASURED 2; after the report's closing line the status is its verdict, 0 to 2, and a 0
//   needs a capture line, "<label>_CAPTURE[", before it);
// - a run that passed reported at least one criterion OK or FAIL (the verification pass: at
//   least one check's ": true" or ": false"; a grant diagnostic: the "bytes=" line of its read;
//   the bar media formats probe: its "PANEL MESSAGE: " line; the world model check: its
//   "ALL-SPACES PARITY OK"; the window list check: its STABLE or FLICKERS verdict; the swipe
//   signal check: its reference's FIRED line; the media summary fitting probe:
//   its "MEDIA_SUMMARY: " line; the badge clip probe: a corner line; the badge overhang
//   probe: its sweep's first overlap; the badge destinations probe: its
//   "BADGES: registeredPanes=" census line; the icon density and leaf extent checks' bare OK:
//   their "icon-density: readings " or "leaf-extent: readings " line; the indicator appearance
//   check's line with its readings; the segmented mark contrast check's line with its
//   ratios; the meter plate check's line with its ratios and colours; the slot run check's
//   line with its scenarios; a final line that
//   carries its own findings: the
//   size line, the leave reserve line with its detail, the render tool's and the bar capture's
//   OK lines with their pictures, the one-line verdicts with their readings);
// - a pass reports a criterion UNMEASURED or SKIP exactly when its entry counts it as partial
//   (or names one unmeasured in its final line), and a stage that measures every criterion
//   reports none so;
// - the status, the final line (whole, or its expected beginning followed by a rest that matches
//   the expected tail as a whole) and the required line are the expected ones, and each required
//   pattern matches some line as a whole (a pattern that does not compile is a broken rule too).
std::vector<std::string> checkProbeTranscript(std::string_view output, int status,
                                              const ProbeExpectation& expected);
std::vector<std::string> checkProbeTranscript(std::string_view output, int status,
                                              const ProbeExpectation& expected,
                                              ProbeRunFindings* findings);

} // namespace vorlane::probe_lane
