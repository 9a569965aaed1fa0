#include "tests/ProbeLane/ProbeTranscriptCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>

namespace vorlane::probe_lane {
namespace {

std::vector<std::string> linesOf(std::string_view output) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        const auto end = output.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(output.substr(start));
            break;
        }
        lines.emplace_back(output.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

enum class FinalVerdict { none, passed, failed, unmeasured, reported };

// The off-desktop capture report's own ends: its closing line, after which the status is the
// report's verdict, and its refusal when the current desktop cannot be read. A closing report
// measured something when it wrote a capture line.
constexpr std::string_view reportClosingLine = "=== PROBE DONE ===";
constexpr std::string_view reportRefusalPrefix = "FAIL: current Space unreadable (";
constexpr std::string_view reportCaptureMark = "_CAPTURE[";

constexpr std::string_view compactionSizePrefix = "SIZE:scalar=";

// The bare ends of the damaged history rebuild check and the render dirty gate check: a bare
// "OK", measured when the rebuild's entry count line or the gate's deltas line came before it,
// or one of their own failure lines.
constexpr std::string_view damagedRebuildPass = "OK";
constexpr std::string_view damagedRebuildCountPrefix = "rebuilt-entry-count=";
constexpr std::string_view dirtyGateDeltasPrefix = "dirty-gate: deltas ";
constexpr std::array<std::string_view, 9> bareFinalFailures{
    "FAIL: could not export the real sibling snapshot's bytes: ",
    "FAIL: could not mint the real sibling snapshot the probe needs",
    "FAIL: could not write the damaged fixture file: ",
    "FAIL: expected exactly the one real sibling to survive, got ",
    "FAIL: the damaged file itself entered the rebuilt index",
    "FAIL: leg A: clean tick re-measured (deltas ",
    "FAIL: leg B: item change did not re-measure (deltas ",
    "FAIL: leg C: a font/DPI/edge change with an unchanged item set did not re-measure (deltas ",
    "FAIL: no bar controller could be built",
};
// The bare ends of the icon density and leaf extent checks: a bare "OK", measured when their
// readings line came before it, or the failure of the first promise broken.
constexpr std::array<std::string_view, 4> markReadingsPrefixes{
    "icon-density: readings ", "leaf-extent: readings ",
    // The sidebar expansion check's two readings, across the outline's reload.
    "sidebar-expansion: readings ",
    // The thickness check's four readings, right after the bar started.
    "thickness: readings "};
constexpr std::array<std::string_view, 15> markBareFailures{
    "FAIL: no running regular-policy app exposed an icon to probe",
    "FAIL: a repeat normalized(_:_:) call on the same ImageRef returned a different instance",
    "FAIL: a full-bleed (already opaque-to-canvas) input was not returned as",
    "FAIL: a no-op (full-bleed) result grew the cache",
    "FAIL: trimmed image yielded no CGImage",
    "FAIL: density (CGImage.width/size.width = ",
    "FAIL: backing CGImage ",
    "FAIL: monotonic (",
    "FAIL: non-zero (",
    "FAIL: empty-is-zero (",
    "FAIL: scale-linear (",
    "FAIL: drawn-cell-width (",
    // The sidebar expansion check's.
    "FAIL: expanded before=",
    "FAIL: could not find the sidebar's outline view",
    // The thickness check's.
    "FAIL: thickness diverged (",
};

// Final lines that carry their own measurements: the line is what the run measured (the tools
// that judge nothing end in the size and path of what they wrote, the stage commands in the act
// they made or the desktops they read).
constexpr std::array<std::string_view, 13> selfMeasuringFinals{
    compactionSizePrefix,
    "OK AUTO-HIDE-LEAVE-RESERVE-1 idleNotOverhangCovered=",
    "CUSTOMIZE ITEM RENDER PROBE: OK (",
    "BAR CAPTURE PROBE: OK size=",
    "STAGE: clicked ",
    "STAGE: right-clicked ",
    "STAGE: moved ",
    "STAGE: switch to ",
    "ordered: ",
    // The indicator appearance check's line carries its four readings of each appearance.
    "OK APPEARANCE-RESOLVE-1 light:seed=",
    // The segmented mark contrast check's line carries every ratio it weighed.
    "OK SEGMENT-CONTRAST-1 pixelRoute=rawSelfRender AC1 places=",
    // The meter plate check's line carries both ratios and the colours they came from.
    "OK METER-PLATE-1 fillVsRun=",
    // The slot run check's line carries every scenario's readings.
    "OK SLOT-RUN-1 styleNone slots=",
};

// The desktop checks' own ends. The stage commands end in one "STAGE: " line (a switch that
// landed or not, an act made, or a refusal of missing input) or, for a dump, in the desktops in
// order; the world model's parity check in its closing line, its unmeasured line or the FAIL line
// of the stage that failed; the window list's sampling in the eviction policy its verdict shows.
constexpr std::string_view stageSwitchPrefix = "STAGE: switch to ";
constexpr std::array<std::string_view, 4> stagePasses{"STAGE: clicked ", "STAGE: right-clicked ",
                                                      "STAGE: moved ", "ordered: "};
constexpr std::array<std::string_view, 7> stageFailures{
    "STAGE: unknown mode",
    "STAGE: VORLANE_CLICK_X/Y missing",
    "STAGE: VORLANE_MOVE_X/Y missing",
    "STAGE: VORLANE_STAGE_SPACE missing",
    "STAGE: no current space",
    "STAGE: no pointer to move on this desktop",
    "STAGE: the move event could not be posted",
};
// The settings subpage check's verdict: "SUBPAGES: PASS", or "SUBPAGES: FAIL" alone or with why.
constexpr std::string_view subpagesPass = "SUBPAGES: PASS";
constexpr std::string_view subpagesFail = "SUBPAGES: FAIL";
constexpr std::string_view subpagesFindingsPrefix = "SUBPAGES: partsPresented=";
constexpr std::string_view worldModelPass = "WORLD MODEL PROBE OK";
constexpr std::string_view worldModelUnmeasured = "WORLD MODEL PROBE UNMEASURED (";
constexpr std::array<std::string_view, 5> worldModelFailures{
    "FAIL: all-Spaces parity, ",
    "FAIL: current-Space parity, ",
    "FAIL: current-Space rendered parity, ",
    "FAIL: capture-verify dropped ",
    "FAIL: off-Space roster, ",
};
constexpr std::string_view evictionPolicyPrefix = "Eviction policy indicated: ";
constexpr std::string_view swipeReferencePrefix =
    "PROBE reference-activeSpaceDidChangeNotification: ";
constexpr std::string_view swipeSignalFinalPrefix = "SWIPE SIGNAL PROBE: ";

bool startsWithAny(std::string_view line, const auto& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [line](std::string_view prefix) { return line.starts_with(prefix); });
}

// A probe's tag: upper-case words joined by hyphens ("BACKGROUND-KIND-GALLERY").
bool isProbeTag(std::string_view text) {
    return text.find('-') != std::string_view::npos &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
           });
}

// A probe's own lower-case name, words joined by hyphens ("file-kind"), which some probes end on
// in place of a tag.
bool isLowerCaseProbeName(std::string_view text) {
    return text.find('-') != std::string_view::npos &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
           });
}

// The tag of an expected final line of the form "PROBE <tag>: ..." (the Background page
// probes' own, and "PROBE file-kind: ..." with the probe's lower-case name); empty for every
// other form. Some probes name criteria in upper case too, so the
// form is a final line only for the probe whose lane entry expects it.
std::string taggedFinalTag(std::string_view expectedFinal) {
    if (!expectedFinal.starts_with("PROBE ")) {
        return {};
    }
    const auto colon = expectedFinal.find(": ");
    if (colon == std::string_view::npos) {
        return {};
    }
    const auto tag = expectedFinal.substr(6, colon - 6);
    return isProbeTag(tag) || isLowerCaseProbeName(tag) ? std::string(tag) : std::string();
}

// The mark legibility check ends on its verdict line; its report lines before it start with
// the report prefix and end with their verdict word.
constexpr std::string_view legibilityVerdictPrefix = "LEGIBILITY VERDICT: ";
constexpr std::string_view legibilityReportPrefix = "LEGIBILITY: ";

// Probes that print one "OK <case> ..." or "FAIL <case> ..." line per case before a verdict of
// their own ("PASS <tag>" or "FAIL <tag> ..."): before such a verdict those lines are the cases,
// not final lines.
constexpr std::array<std::string_view, 1> caseLineTags{{"CAPTION-GROUND-946"}};

// The synthetic input stage's ends: the teardown's verdict after its readings line, the
// refusals of either mode, and the teardown's refusal of an identifier that names no stage.
constexpr std::string_view syntheticStageTeardownPrefix = "SYNTHETIC-STAGE TEARDOWN: ";
constexpr std::string_view syntheticStageReadingsPrefix = "readings: windowStillPresent=";
constexpr std::array<std::string_view, 3> syntheticStageFailures{
    "SYNTHETIC-STAGE: unknown mode", "SYNTHETIC-STAGE: no disposable window appeared",
    "SYNTHETIC-STAGE: VORLANE_STAGE_PID missing"};
constexpr std::string_view syntheticStageNoInstance =
    "SYNTHETIC-STAGE: VORLANE_STAGE_PID names no stage instance";

FinalVerdict syntheticStageVerdictOf(std::string_view line) {
    if (line == std::string(syntheticStageTeardownPrefix) + "OK") {
        return FinalVerdict::passed;
    }
    if (line.starts_with(std::string(syntheticStageTeardownPrefix) + "FAIL ") ||
        std::find(syntheticStageFailures.begin(), syntheticStageFailures.end(), line) !=
            syntheticStageFailures.end()) {
        return FinalVerdict::failed;
    }
    if (line == syntheticStageNoInstance) {
        return FinalVerdict::unmeasured;
    }
    return FinalVerdict::none;
}

bool isCaseLineVerdict(std::string_view line) {
    return std::any_of(caseLineTags.begin(), caseLineTags.end(), [line](std::string_view tag) {
        return line == "PASS " + std::string(tag) ||
               line.starts_with("FAIL " + std::string(tag) + " ");
    });
}

FinalVerdict finalVerdictOf(std::string_view line) {
    if (isCaseLineVerdict(line)) {
        return line.starts_with("PASS ") ? FinalVerdict::passed : FinalVerdict::failed;
    }
    if (line.starts_with("OK ")) {
        return FinalVerdict::passed;
    }
    if (line.starts_with("FAIL ")) {
        return FinalVerdict::failed;
    }
    if (line.starts_with("UNMEASURED ")) {
        return FinalVerdict::unmeasured;
    }
    if (const auto stage = syntheticStageVerdictOf(line); stage != FinalVerdict::none) {
        return stage;
    }
    // The menu verification pass's own verdict.
    if (line == "VERIFY OK") {
        return FinalVerdict::passed;
    }
    if (line == "VERIFY FAIL") {
        return FinalVerdict::failed;
    }
    // The store grant diagnostics' verdict.
    if (line.starts_with("VERDICT: GRANTED (")) {
        return FinalVerdict::passed;
    }
    if (line.starts_with("VERDICT: DENIED (")) {
        return FinalVerdict::failed;
    }
    if (line.starts_with("VERDICT: UNMEASURED (")) {
        return FinalVerdict::unmeasured;
    }
    if (line == reportClosingLine) {
        return FinalVerdict::reported;
    }
    if (line.starts_with(reportRefusalPrefix)) {
        return FinalVerdict::failed;
    }
    if (line == damagedRebuildPass) {
        return FinalVerdict::passed;
    }
    if (std::any_of(bareFinalFailures.begin(), bareFinalFailures.end(),
                    [line](std::string_view prefix) { return line.starts_with(prefix); })) {
        return FinalVerdict::failed;
    }
    if (std::any_of(markBareFailures.begin(), markBareFailures.end(),
                    [line](std::string_view prefix) { return line.starts_with(prefix); })) {
        return FinalVerdict::failed;
    }
    // The compaction tool judges nothing: its one size line ends its run with status 0.
    if (line.starts_with(compactionSizePrefix)) {
        return FinalVerdict::passed;
    }
    if (line.starts_with(stageSwitchPrefix)) {
        if (line.ends_with(" landed=true")) {
            return FinalVerdict::passed;
        }
        if (line.ends_with(" landed=false")) {
            return FinalVerdict::failed;
        }
        return FinalVerdict::none;
    }
    if (startsWithAny(line, stagePasses) || line == worldModelPass ||
        line.starts_with(evictionPolicyPrefix)) {
        return FinalVerdict::passed;
    }
    if (startsWithAny(line, stageFailures) || startsWithAny(line, worldModelFailures)) {
        return FinalVerdict::failed;
    }
    if (line.starts_with(worldModelUnmeasured)) {
        return FinalVerdict::unmeasured;
    }
    // The mark legibility check's verdict, after its report lines.
    if (line.starts_with(legibilityVerdictPrefix)) {
        const auto verdict = line.substr(legibilityVerdictPrefix.size());
        if (verdict.starts_with("OK ")) {
            return FinalVerdict::passed;
        }
        if (verdict.starts_with("FAIL ")) {
            return FinalVerdict::failed;
        }
        return FinalVerdict::none;
    }

    if (line == subpagesPass) {
        return FinalVerdict::passed;
    }
    if (line == subpagesFail || line.starts_with(std::string(subpagesFail) + " ")) {
        return FinalVerdict::failed;
    }
    // A probe's own form: its spaced upper-case name, then "PROBE: OK" or "PROBE: FAIL".
    if (!line.starts_with("PROBE ")) {
        const auto at = line.find(" PROBE: ");
        if (at != std::string_view::npos && at > 0) {
            const auto verdict = line.substr(at + 8);
            if (verdict.starts_with("OK")) {
                return FinalVerdict::passed;
            }
            if (verdict.starts_with("FAIL")) {
                return FinalVerdict::failed;
            }
            if (verdict.starts_with("UNMEASURED")) {
                return FinalVerdict::unmeasured;
            }
        }
    }
    return FinalVerdict::none;
}

// The update checks' verdicts: "OK: ", "FAIL: " or "UNMEASURED: " and what was found. Other
// probes print "FAIL: " lines of their own before their verdict, so the form is a final line only
// for an entry whose expected final line has it.
bool expectsColonVerdict(std::string_view expectedFinal) {
    return expectedFinal.starts_with("OK: ") || expectedFinal.starts_with("FAIL: ") ||
           expectedFinal.starts_with("UNMEASURED: ");
}

FinalVerdict colonVerdictOf(std::string_view line) {
    if (line.starts_with("OK: ")) {
        return FinalVerdict::passed;
    }
    if (line.starts_with("FAIL: ")) {
        return FinalVerdict::failed;
    }
    if (line.starts_with("UNMEASURED: ")) {
        return FinalVerdict::unmeasured;
    }
    return FinalVerdict::none;
}

// "LEG <x>: OK" or "LEG <x>: FAIL", alone or with its detail after a blank.
bool isVerdictLegLine(std::string_view line) {
    if (!line.starts_with("LEG ")) {
        return false;
    }
    const auto at = line.find(": ");
    if (at == std::string_view::npos || at == 4) {
        return false;
    }
    const auto verdict = line.substr(at + 2);
    return verdict == "OK" || verdict.starts_with("OK ") || verdict == "FAIL" ||
           verdict.starts_with("FAIL ");
}

// "PROBE <tag>: OK", ": FAIL" or ": UNMEASURED", alone or with its summary in parentheses, for
// the expected tag.
FinalVerdict taggedVerdictOf(std::string_view line, const std::string& tag) {
    if (tag.empty()) {
        return FinalVerdict::none;
    }
    const std::string prefix = "PROBE " + tag + ": ";
    if (!line.starts_with(prefix)) {
        return FinalVerdict::none;
    }
    const auto verdict = line.substr(prefix.size());
    if (verdict == "OK" || verdict.starts_with("OK (")) {
        return FinalVerdict::passed;
    }
    if (verdict == "FAIL" || verdict.starts_with("FAIL (")) {
        return FinalVerdict::failed;
    }
    if (verdict == "UNMEASURED" || verdict.starts_with("UNMEASURED (")) {
        return FinalVerdict::unmeasured;
    }
    return FinalVerdict::none;
}

int statusOf(FinalVerdict verdict) {
    switch (verdict) {
    case FinalVerdict::passed:
        return 0;
    case FinalVerdict::failed:
        return 1;
    case FinalVerdict::unmeasured:
    case FinalVerdict::none:
    case FinalVerdict::reported:
        break;
    }
    return 2;
}

struct CriterionLine {
    bool wellFormed = false;
    std::string verdict;
};

// Criteria whose lines carry their detail after the verdict and a blank, without parentheses
// (the undo visual probe's "PROBE settings-undo-visual-capture-before: OK path=..."), by the
// start of the line.
constexpr std::array<std::string_view, 1> bareDetailCriteria{{"PROBE settings-undo-visual-"}};

bool takesBareDetail(std::string_view line) {
    return std::any_of(bareDetailCriteria.begin(), bareDetailCriteria.end(),
                       [line](std::string_view prefix) { return line.starts_with(prefix); });
}

// "PROBE <criterion>: <verdict>", then nothing or " (<detail>)".
CriterionLine criterionOf(std::string_view line) {
    auto rest = line.substr(6);
    const auto colon = rest.find(": ");
    if (colon == std::string_view::npos || colon == 0) {
        return {};
    }
    rest = rest.substr(colon + 2);
    // Whether a signal came (FIRED, NOT-FIRED) or could not be listened for at all (UNAVAILABLE),
    // with what it was seen with after the word: information, never a criterion.
    for (const std::string_view information : {"FIRED", "NOT-FIRED", "UNAVAILABLE"}) {
        if (rest.starts_with(information)) {
            const auto after = rest.substr(information.size());
            if (after.empty() || after.starts_with(" ") || after.starts_with(",")) {
                return {true, std::string(information)};
            }
        }
    }
    const auto space = rest.find(' ');
    const auto word = upper(rest.substr(0, space));
    // YES and NO state what a run could stage (information, never a criterion).
    static constexpr std::array<std::string_view, 7> verdicts{"OK",    "FAIL", "SKIP", "UNMEASURED",
                                                              "SHORT", "YES",  "NO"};
    if (std::find(verdicts.begin(), verdicts.end(), word) == verdicts.end()) {
        return {};
    }
    if (space != std::string_view::npos) {
        auto detail = rest.substr(space);
        // A skip that names the check it waits for: "SKIP needs:live-check (<reason>)".
        constexpr std::string_view liveCheck = " needs:live-check";
        if (word == "SKIP" && detail.starts_with(liveCheck)) {
            detail.remove_prefix(liveCheck.size());
        }
        if ((!detail.starts_with(" (") || !detail.ends_with(")")) &&
            !(takesBareDetail(line) && detail.size() > 1)) {
            return {};
        }
    }
    return {true, word};
}

// What a probe needed before it could measure: "PROBE PRECONDITION <name>: held", then nothing
// or " (<detail>)". It has no other verdict, and it never counts as a measurement.
constexpr std::string_view preconditionPrefix = "PROBE PRECONDITION ";

bool isHeldPrecondition(std::string_view line) {
    auto rest = line.substr(preconditionPrefix.size());
    const auto colon = rest.find(": ");
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    rest = rest.substr(colon + 2);
    const auto space = rest.find(' ');
    if (upper(rest.substr(0, space)) != "HELD") {
        return false;
    }
    if (space == std::string_view::npos) {
        return true;
    }
    const auto detail = rest.substr(space);
    return detail.starts_with(" (") && detail.ends_with(")");
}

// Probes whose findings are diagnostic lines of their own rather than criterion lines: a run
// ending in such a final line measured something when its findings line was written.
struct OwnFindings {
    std::string_view finalPrefix;
    std::string_view findingsPrefix;
};
constexpr std::array<OwnFindings, 20> ownFindings{{
    {"OK BAR-MEDIA-FORMATS ", "PANEL MESSAGE: "},
    // The world model's parity with the window server, and the window list's verdict over its
    // samples.
    {worldModelPass, "ALL-SPACES PARITY OK"},
    {evictionPolicyPrefix, "VERDICT: STABLE"},
    {evictionPolicyPrefix, "VERDICT: FLICKERS "},
    {"MEDIA SUMMARY FITTING PROBE: ", "MEDIA_SUMMARY: "},
    // The badge probes' corner lines and the sweep's overlap.
    {"BADGE-CLIP PROBE: ", "BADGE-CLIP STAGE "},
    {"BADGE-CLIP PROBE: ", "BADGE-CLIP ITEM "},
    {"BADGE-OVERHANG PROBE: ", "BADGE-OVERHANG SWEEP: first overlap at "},
    {"BADGES PROBE: ", "BADGES: registeredPanes="},
    {"DECLARED-ICON PROBE: ", "DECLARED-ICON PROBE: image="},
    // The in-place drag geometry probes' aligned mark centres and preview measures.
    {"SECTION BOUNDARY PROBE: ", "SECTION BOUNDARY ALIGN "},
    {"PREVIEW-BADGE PROBE: ", "PREVIEW-BADGE: preview-"},
    // The extension inventory's drawn table rows, held against the model's count.
    {"INVENTORY PROBE: ", "INVENTORY: drawnRows="},
    // The hover rise probe's sweep steps, each one's lift held against the field's.
    {"HOVER-RISE PROBE: ", "HOVER-RISE: cursorMain="},
    // The lifecycle cycle's count of the units still running after they were switched off.
    {"OK lifecycle-cycle ", "LIFECYCLE-CYCLE: afterOff "},
    // The update checks: the automatic-check setting as read, the update a feed check found,
    // and the pre-release channel's measurement line.
    {"OK: ships off, matching update.json ", "vorlane.update.automaticChecks="},
    {"OK: ready to install (signature validated", "FOUND version="},
    {"OK: aborted: ", "FOUND version="},
    {"OK: updater error: ", "FOUND version="},
    {"PRERELEASE CHANNEL PROBE: ", "PRERELEASE_CHANNEL: present="},
}};

// Probes that write one verdict line only, carrying every leg's readings after the verdict text:
// a pass measured something when its line carries them.
struct VerdictFindings {
    std::string_view finalPrefix;
    std::string_view readingsMark;
};
constexpr std::array<VerdictFindings, 94> verdictFindings{{
    {"OK PANEL-SURFACE-CONCEAL ", " [ABC samples="},
    // The drag probes' frames: the line's readings follow the frame's name.
    {"OK CREATE-ABORT ", " materialized="},
    {"OK MEMBER-FLOOR ", " groupGone="},
    {"OK DISSOLVE-1 ", " order=["},
    {"OK SETTLE-1 ", " moveCount="},
    {"OK SETTLE-2 ", " decision="},
    {"OK SETTLE-ORIGIN-1 ", " from=("},
    {"OK RINV-1 ", " reorder="},
    {"OK GHOST-1 ", " viewCount="},
    {"OK REUSE-1 ", " persisting="},
    // The release checks: the readings of each glide, draw and flight.
    {"OK RELEASE-BLINK-1 ", " plain[glides="},
    {"OK RELEASE-BLINK-2 ", " glides="},
    {"OK RELEASE-BLINK-3 ", " twoMember[glides="},
    {"OK RELEASE-CONTINUITY ", " atMouseUp drawn="},
    {"OK FLIGHT-DRAW-1 ", " inside={drawn="},
    {"OK FLIGHT-PATH-1 ", " release="},
    {"OK REORDER-1 ", " order=["},
    {"OK JOIN-1 ", " aTopLevel="},
    {"OK MEMBER-1 ", " groupMembers=["},
    {"OK INGROUP-1 ", " widthDelta="},
    {"OK PREVIEW-SINGULARITY-1 ", " reachedEveryOrdinal="},
    {"OK DRAG-SPAN-LIVE-1 ", " spanFollowed="},
    {"OK DRAG-RESEED-PRESSURE-1 ", " seedNamesWhatIsDrawn="},
    // The gap probes' frames.
    {"OK GAP-ADJACENT-1 ", " trailingOrder=["},
    {"OK SIDE-MIRROR-1 ", " neutral leading="},
    {"OK GAP-ADJACENT-LIVE ", " order=["},
    {"OK GAP-FUNNEL-GEOM-1 ", " abcd["},
    {"OK GAP-FUNNEL-1 ", " corridor=["},
    {"OK GAP-FUNNEL-SEED-1 ", " distinctCorridors=["},
    // The in-place probes that measure labels and drag image extents.
    {"OK RENDER-OVERRIDE-LABEL ", " sanitizedWidth="},
    {"OK DRAG-IMAGE-EXTENT-1 ", " itemSize="},
    // The legacy pin import: its markers before the import, after it and after the relaunch.
    {"OK IMPORT-LEGACY-PIN ", " healedOrderPresent="},
    // The quit flush checks: what each write left on disk.
    {"OK QUIT-FLUSH-RACE ", " (raced=true); awaited flush: "},
    {"OK QUIT-TERMINATE-LATER ", " (survived=true)"},
    // The segment division legs: what was written, and what was read back and resolved.
    {"OK SEGMENT-DIVISION-WRITE ", " bytes="},
    {"OK SEGMENT-DIVISION-READ ", " resolved="},
    // The group expansion from both sides and the join slot's two legs.
    {"OK EXPAND-SYM-1 ", " left[expansion="},
    {"OK JOIN-SLOT-1 ", " sweep:readings=["},
    // The geometry authority legs and the group container probes under pressure.
    {"OK DRAWN-FIT-PLAIN ", " landsExactly="},
    {"OK DRAWN-FIT-PROTECTED ", " landsExactly="},
    {"OK DRAG-BASIS-1 ", " liveShiftFromBase="},
    {"OK GROUP-CROSS-FIT-1 ", " membersFitFrame="},
    {"OK GROUP-CREATE-PRESSURE-1 ", " footprintAgrees="},
    // The grouping switch: the identities read after the switch back; the fold click: the
    // windows the click raised.
    {"OK GROUP-SWITCH-1 ", " flatIdentities=["},
    {"OK FOLD-CLICK-1 ", " raised=["},
    // The member checks: each one's readings after its tag.
    {"OK REUSE-member ", " persisting="},
    {"OK CLICK-RESOLVE-1 ", " resolvesToY="},
    {"OK RINV-member ", " visibleYSubviews="},
    {"OK MEMBER-CONTENT-1 ", " before=["},
    {"OK MEMBER-INTENT-1 ", " plainLabel="},
    {"OK MEMBER-CLICK-1 ", " memberGroup="},
    {"OK CONTAINER-SIZE-1 ", " baseline=("},
    {"OK SEAM-1 ", " default band="},
    {"OK SCALE-1 ", " natural=("},
    {"OK MEMBER-HOST-1 ", " builtAll="},
    {"OK MEMBER-MOTION-PARITY ", " reorderDecisionsEqual="},
    {"OK FULLSCREEN-PLACEMENT ", " inPlace order=["},
    {"OK MEMBER-CROSS-CENTER-1 ", " pressureIsReal="},
    {"OK NESTED-GROUP-MEMBER-1 ", " drawnMembers="},
    {"OK MEMBER-DRAG-SIZE-1 ", " dragSize=("},
    // The live hover rise: its lifts, hit tests and marks.
    {"OK HOVER-RISE-LIVE-1 ", " risenLift="},
    // The hover lift content check: its three legs' readings.
    {"OK HOVER-LIFT-CONTENT-1 ", " sweepOK="},
    // The hover lift motion: the samples of its rise and fall.
    {"OK HOVER-LIFT-MOTION-1 ", " riseSamples=["},
    // The motion glide seam: both legs' interior counts.
    {"OK MOTION-GLIDE-SEAM ", " topLevelOK="},
    // The overlap geometry gate: both legs' readings.
    {"OK OVERLAP-GEOMETRY-GATE-1 ", " reresolved="},
    // The overlap raise and the overlap hover effect: their criteria.
    {"OK OVERLAP-RAISE-1 ", " superseded="},
    {"OK OVERLAP-HOVER-EFFECT-1 ", " leadingWashes="},
    // The overflow click: what the click raised.
    {"OK OVERFLOW-CLICK-1 ", " raised=["},
    // The pinned item rest reach: both cases' counts.
    {"OK PINNED-REST-REACH-1 ", " misresolvedTokens="},
    // The overlap disabled group: its footprints and members.
    {"OK OVERLAP-DISABLED-GROUP-1 ", " disabledDegenerate="},
    // The overlap performance report: what each timed pass re-applied.
    {"OK OVERLAP-PERF-1 ", " reapplied="},
    // The launching mark: the readings of the launch notices, the launching item and its mark.
    {"OK LAUNCHING-MARK-1 ", " legA: spawned="},
    // The panel shadow: its legs' notes after the verdict text.
    {"OK PANEL-SHADOW ", " | A requested="},
    // The panel reserve claim: the readings of its hovers and releases.
    {"OK PANEL-RESERVE-CLAIM-LIVE-1 ", " idleCoversTheBarAlone="},
    // The panel lift clip: its measures of the three drawings and the mark.
    {"OK PANEL-LIFT-CLIP-1 ", " liftedReserve="},
    // The member origin parity frames, the Space preview checks and the minimized fold: the
    // readings each verdict line carries.
    {"OK ORIGIN-PARITY ", " worstDrift="},
    {"OK LIVE-GEOM ", " membersInside="},
    {"OK PREVIEW-PRESSURE-1 ", " membersCompacted="},
    {"OK CLICK-FOCUS-1 ", " switched="},
    {"OK PREVIEW-CLICK-1 ", " member=["},
    {"OK MINIMIZED-FOLD ", " legF(live-subviews-kept="},
    // The launcher identity check: its criteria's lines follow the subject it chose.
    {"OK LAUNCHER-IDENTITY ", " ac4 mint="},
    // The launcher arrangement: each arrangement's slots, the switch and the withheld launcher.
    {"OK LAUNCHER-ARRANGEMENT ", " ac-own-section="},
    // The launch drop notice: what each of its four launches reported.
    {"OK LAUNCH-DROP-NOTICE ", " fresh="},
    // The launch environment precedence: the chrome and grouping read after the start.
    {"OK LAUNCH-ENV-OVERRIDE-PRECEDENCE ", " orientation="},
    // The launch restore race: the stored geometry at the start's return and after its save.
    {"OK LAUNCH-RESTORE-RACE ", " expected cornerRoundness="},
    // The placement schema authority: each leg's saved version and section order, judged.
    {"OK PLACEMENT-SCHEMA-AUTHORITY ", "_landed_at_target\", value: "},
    // The panel surface opacity: each leg's readings, in their order.
    {"OK PANEL-SURFACE-OPACITY ", " | B alpha_checked="},
    // The minimized window mark: both legs' readings, the ledger's last.
    {"OK MINIMIZED-MARK ", "; ledger-cleared-after="},
    // The unresponsive mark: the readings of the monitor, the loaded mark and its drawing.
    {"OK UNRESPONSIVE-MARK-1 ", " legA: spawned=true trippedOnSuspend="},
    // The surface tint check: each leg's kinds, moved or not, after the verdict text.
    {"OK SURFACE-TINT-KINDS ", " self route, moved=["},
    // The theme read cadence check: the cost of the capture pairs that landed.
    {"OK THEME-READ-CADENCE ", " cost: n="},
    // The update checks: the no-update event with no download seen, and an install's downloads
    // and the version the host reads.
    {"OK: no update found: ", " (no download observed)"},
    {"OK: installed version ", " [downloads=["},
}};

bool verdictCarriesFindings(std::string_view last) {
    return std::any_of(verdictFindings.begin(), verdictFindings.end(),
                       [&](const VerdictFindings& own) {
                           return last.starts_with(own.finalPrefix) &&
                                  last.find(own.readingsMark) != std::string_view::npos;
                       });
}

bool isOwnFindingsLine(std::string_view line, std::string_view last) {
    return std::any_of(ownFindings.begin(), ownFindings.end(), [&](const OwnFindings& own) {
        return last.starts_with(own.finalPrefix) && line.starts_with(own.findingsPrefix);
    });
}

// Lines a probe prints beside its criteria under "PROBE " with a name of its own, which measure
// nothing: what it read (the browser profile probe's catalogue and marks, the steps the burst
// probe found on the stack and the groups it renamed), where its evidence went and an excerpt of
// what it found stored. They pass only before the final line naming the probe's tag, in either
// form ("OK <tag> ..." or "<tag> PROBE: ...").
struct ProbeInformation {
    std::string_view tag;
    std::array<std::string_view, 4> prefixes;
};
constexpr std::array<ProbeInformation, 17> probeInformation{{
    {"BROWSER-PROFILE-BADGE",
     {"PROBE catalog: ", "PROBE live-marks: ", "PROBE evidence: ", "PROBE config-excerpt: "}},
    {"GESTURE HISTORY BURST",
     {"PROBE gesture-history-burst-setup-steps-drained: ",
      "PROBE gesture-history-burst-rename-1-target: ",
      "PROBE gesture-history-burst-rename-2-target: "}},
    // The held document and folder probes' preflight, the items their fixture bar drew and
    // where each evidence picture went.
    {"DOCUMENT-HOLD-1", {"PROBE display-asleep: ", "PROBE rendered: ", "PROBE image: ", {}}},
    {"FOLDER-HOLD-1", {"PROBE display-asleep: ", "PROBE image: ", {}, {}}},
    // The document drop probe's preflight, its fixture bar, its pictures, where the Trash left
    // the dropped file and which configuration it read.
    {"DOC-DROP-1",
     {"PROBE display-asleep: ", "PROBE ax-trusted: ", "PROBE rendered: ", "PROBE image: "}},
    {"DOC-DROP-1", {"PROBE ac6-note: ", "PROBE stateless-file: ", {}, {}}},
    // Whether the undo pictures' quit flush ended before they did, for a relaunch that reads what
    // it stored.
    {"UNDO-VISUAL", {"PROBE settings-undo-visual-quit-flush: flushed=", {}, {}, {}}},
    // The relaunch check's readings, printed before the criteria that judge them (or alone,
    // when no launch named the material to find).
    {"UNDO-RELAUNCH-CHECK",
     {"PROBE settings-undo-relaunch-persisted-value: value=",
      "PROBE settings-undo-relaunch-canUndo: ",
      {},
      {}}},
    // The focus mode probe's trigger codes, hide timings, on-screen baseline and size write,
    // which it prints beside the criteria that judge them.
    {"FOCUS",
     {"PROBE focus-hide-warmup-frontmost-error: ", "PROBE focus-hide-sync-trigger-error: ",
      "PROBE focus-hide-sync-timing: +50ms=", "PROBE focus-hide-deferred-trigger-error: "}},
    {"FOCUS",
     {"PROBE focus-hide-roster-survival: before-hide-present=",
      "PROBE focus-maximize-size-write: error=",
      {},
      {}}},
    // The focus maximize legs' frames against the area, and the full-screen leg a window that
    // refused full screen leaves out.
    {"FOCUS LIVE APPLY",
     {"PROBE focus-live-maximize-90-center: frame=",
      "PROBE focus-live-maximize-50-leading-top: frame=",
      "PROBE focus-live-maximize-skips-fullscreen: SKIPPED (",
      {}}},
    {"FOCUS MAXIMIZE GUARD",
     {"PROBE guard-diagnostic: ", "PROBE guard-settings-frame-before: ",
      "PROBE guard-settings-frame-after: ", "PROBE clamp-system-settings: "}},
    // The folder tower probes' evidence pictures, preflight and what they found stored.
    {"FOLDER-EXPANSION-1", {"PROBE image: ", "PROBE stored-files: ", {}, {}}},
    {"NESTED-OPEN-1", {"PROBE display-asleep: ", "PROBE image: ", {}, {}}},
    // The history minting check's listing of its History folder and of every index entry,
    // printed so a failed run can be read afterwards.
    {"HISTORY SNAPSHOT LIVE",
     {"PROBE history-live-directory-listing: ", "PROBE history-live-index-entry: ", {}, {}}},
    // The link hold probe's preflight, the items its fixture bar drew and where its picture went.
    {"LINK-HOLD-1", {"PROBE display-asleep: ", "PROBE rendered: ", "PROBE image: ", {}}},
    // The choice load check's list of the shortfalls it already reported, before its verdict.
    {"CHOICE-LOAD", {"PROBE choice-load SHORTFALLS: ", {}, {}, {}}},
}};

bool isProbeInformation(std::string_view line, std::string_view last) {
    return std::any_of(probeInformation.begin(), probeInformation.end(), [&](const auto& own) {
        const std::string tag(own.tag);
        if (!last.starts_with("OK " + tag + " ") && !last.starts_with("FAIL " + tag + " ") &&
            !last.starts_with(tag + " PROBE: ") && !last.starts_with("UNMEASURED " + tag + " ")) {
            return false;
        }
        return std::any_of(own.prefixes.begin(), own.prefixes.end(), [&](std::string_view prefix) {
            return !prefix.empty() && line.starts_with(prefix);
        });
    });
}

// "PROBE <TAG> FAILURES: <names>" (or " UNMEASURED: "): the names of the criteria a probe
// already reported FAIL (or UNMEASURED), repeated before its final line, which names the same
// tag; it measures nothing of its own.
bool isFailureSummary(std::string_view line, std::string_view last) {
    const auto rest = line.substr(6);
    auto at = rest.find(" FAILURES: ");
    if (at == std::string_view::npos) {
        at = rest.find(" UNMEASURED: ");
    }
    if (at == std::string_view::npos || at == 0) {
        return false;
    }
    const std::string tag(rest.substr(0, at));
    if (tag.find(' ') != std::string::npos) {
        return false;
    }
    return last.starts_with("FAIL " + tag + " ") || last.starts_with("OK " + tag + " ") ||
           last.starts_with("PROBE " + tag + ": ");
}

// Whether a final line names something its run left unmeasured: "unmeasured" (in any letter
// case) followed by "=", ": " or "=[" and a list that is not empty ("[]", "none", "0" or
// nothing at all).
bool listsUnmeasured(std::string_view last) {
    static const std::regex unmeasuredList("unmeasured(=\\[|: |=)(?!\\]|\\[\\]|none\\b|0\\b|$)",
                                           std::regex::ECMAScript | std::regex::icase);
    return std::regex_search(last.begin(), last.end(), unmeasuredList);
}

bool holdsControlCharacter(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

} // namespace

std::vector<std::string> checkProbeTranscript(std::string_view output, int status,
                                              const ProbeExpectation& expected) {
    return checkProbeTranscript(output, status, expected, nullptr);
}

std::vector<std::string> checkProbeTranscript(std::string_view output, int status,
                                              const ProbeExpectation& expected,
                                              ProbeRunFindings* findings) {
    std::vector<std::string> problems;
    const auto lines = linesOf(output);
    if (lines.empty()) {
        problems.emplace_back("the probe wrote nothing");
        return problems;
    }
    if (!output.ends_with('\n')) {
        problems.emplace_back("the last line does not end with a line feed");
    }

    const std::string tag = taggedFinalTag(expected.finalLine);
    const bool colonForm = expectsColonVerdict(expected.finalLine);
    const auto verdictOf = [&tag, colonForm](std::string_view line) {
        const auto verdict = finalVerdictOf(line);
        if (verdict == FinalVerdict::none && colonForm) {
            return colonVerdictOf(line);
        }
        return verdict != FinalVerdict::none ? verdict : taggedVerdictOf(line, tag);
    };
    std::size_t finals = 0;
    bool measured = false;
    // The first criterion reported unmeasured, which makes a pass partial.
    std::string firstUnmeasured;
    // The first criterion that fell short of its target without failing the probe.
    std::string firstShortfall;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto& line = lines[index];
        const auto number = std::to_string(index + 1);
        if (holdsControlCharacter(line)) {
            problems.push_back("line " + number + " holds a control character");
        }
        if (index + 1 != lines.size() && isCaseLineVerdict(lines.back()) &&
            (line.starts_with("OK ") || line.starts_with("FAIL "))) {
            measured = true;
            continue;
        }
        if (verdictOf(line) != FinalVerdict::none) {
            ++finals;
            if (index + 1 != lines.size()) {
                problems.push_back("line " + number +
                                   " is a final line but is not the last: " + line);
            }
            continue;
        }
        if (!line.starts_with("PROBE ") || line.starts_with("PROBE FACT ")) {
            // A probe of the spaced form reports its legs as "LEG <x>: ... = true" or "= false".
            if (line.starts_with("LEG ") && lines.back().find(" PROBE: ") != std::string::npos &&
                (line.find(" = true") != std::string::npos ||
                 line.find(" = false") != std::string::npos)) {
                measured = true;
            }
            // Or as "LEG <x>: OK <detail>" or "LEG <x>: FAIL <detail>", one verdict per leg.
            if (isVerdictLegLine(line) && lines.back().find(" PROBE: ") != std::string::npos) {
                measured = true;
            }
            if (lines.back().starts_with(syntheticStageTeardownPrefix) &&
                line.starts_with(syntheticStageReadingsPrefix)) {
                measured = true;
            }
            // A store grant diagnostic measured when it read the store's bytes.
            if (lines.back().starts_with("VERDICT: ") && line.starts_with("bytes=")) {
                measured = true;
            }
            if (lines.back() == reportClosingLine &&
                line.find(reportCaptureMark) != std::string::npos) {
                measured = true;
            }
            if (lines.back() == damagedRebuildPass &&
                (line.starts_with(damagedRebuildCountPrefix) ||
                 line.starts_with(dirtyGateDeltasPrefix))) {
                measured = true;
            }
            if (lines.back() == damagedRebuildPass && startsWithAny(line, markReadingsPrefixes)) {
                measured = true;
            }
            if (isOwnFindingsLine(line, lines.back())) {
                measured = true;
            }
            if (lines.back().starts_with(legibilityVerdictPrefix) &&
                line.starts_with(legibilityReportPrefix) &&
                (line.ends_with(" OK") || line.ends_with(" FAIL"))) {
                measured = true;
            }
            // The verification pass reports each check as "<check>: true" or ": false".
            if (lines.back().starts_with("VERIFY ") &&
                (line.find(": true") != std::string::npos ||
                 line.find(": false") != std::string::npos)) {
                measured = true;
            }
            continue;
        }
        if (line.starts_with(preconditionPrefix)) {
            if (!isHeldPrecondition(line)) {
                problems.push_back("line " + number +
                                   " is a precondition without the verdict held: " + line);
            }
            continue;
        }
        if (isFailureSummary(line, lines.back()) || isProbeInformation(line, lines.back())) {
            continue;
        }
        const auto criterion = criterionOf(line);
        if (!criterion.wellFormed) {
            problems.push_back("line " + number + " has no verdict word: " + line);
        } else if (criterion.verdict == "OK" || criterion.verdict == "FAIL") {
            measured = true;
        } else if (criterion.verdict == "FIRED" && line.starts_with(swipeReferencePrefix) &&
                   lines.back().starts_with(swipeSignalFinalPrefix)) {
            // The swipe signal check measures whether its reference came.
            measured = true;
        } else if (criterion.verdict == "UNMEASURED" || criterion.verdict == "SKIP") {
            // A skipped criterion is one the run did not measure, whatever it was skipped for.
            if (expected.everyCriterionMeasured) {
                problems.push_back("line " + number +
                                   " leaves a criterion unmeasured on a stage that "
                                   "measures every one: " +
                                   line);
            } else if (firstUnmeasured.empty()) {
                firstUnmeasured = "line " + number + ": " + line;
            }
        } else if (criterion.verdict == "SHORT" && firstShortfall.empty()) {
            firstShortfall = line;
        }
    }

    const auto& last = lines.back();
    if (verdictCarriesFindings(last)) {
        measured = true;
    }
    // The subpage check weighs its findings lines in its verdict: they are what it measured.
    if (last.starts_with(subpagesFail.substr(0, subpagesFail.size() - 4)) &&
        std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with(subpagesFindingsPrefix);
        })) {
        measured = true;
    }
    const auto verdict = verdictOf(last);
    if (verdict == FinalVerdict::none) {
        problems.push_back("the last line is not a final line: " + last);
    } else if (verdict == FinalVerdict::reported ? status < 0 || status > 2
                                                 : statusOf(verdict) != status) {
        problems.push_back("the final line says one verdict and the status (" +
                           std::to_string(status) + ") another: " + last);
    }
    if (finals > 1) {
        problems.push_back(std::to_string(finals) + " final lines were written");
    }
    measured = measured ||
               std::any_of(selfMeasuringFinals.begin(), selfMeasuringFinals.end(),
                           [&last](std::string_view prefix) { return last.starts_with(prefix); });
    const bool passed =
        verdict == FinalVerdict::passed || (verdict == FinalVerdict::reported && status == 0);
    if (findings != nullptr && passed) {
        findings->shortfall = firstShortfall;
    }
    if (passed && !measured) {
        problems.emplace_back("the probe passed with nothing measured: no criterion was "
                              "reported OK or FAIL");
    }
    // A pass that left a criterion unmeasured is counted apart from the passes that measured
    // every one, so its entry must say so.
    if (passed && !expected.partial && !firstUnmeasured.empty()) {
        problems.push_back("the probe passed leaving a criterion unmeasured, but its entry does "
                           "not count the pass as partial: " +
                           firstUnmeasured);
    } else if (passed && !expected.partial && listsUnmeasured(last)) {
        problems.push_back("the probe passed naming what it left unmeasured, but its entry does "
                           "not count the pass as partial: " +
                           last);
    } else if (passed && expected.partial && firstUnmeasured.empty() && !listsUnmeasured(last)) {
        problems.emplace_back("the entry counts the pass as partial, but the run left nothing "
                              "unmeasured");
    }
    if (status != expected.status) {
        problems.push_back("the status was " + std::to_string(status) + ", not " +
                           std::to_string(expected.status));
    }
    if (!expected.finalTail) {
        if (last != expected.finalLine) {
            problems.push_back("the final line is not \"" + expected.finalLine + "\": " + last);
        }
    } else if (!last.starts_with(expected.finalLine)) {
        problems.push_back("the final line does not begin \"" + expected.finalLine + "\": " + last);
    } else {
        try {
            const std::regex tail(*expected.finalTail, std::regex::ECMAScript);
            if (!std::regex_match(last.substr(expected.finalLine.size()), tail)) {
                problems.push_back("the final line after \"" + expected.finalLine +
                                   "\" does not match \"" + *expected.finalTail + "\": " + last);
            }
        } catch (const std::regex_error& error) {
            problems.push_back("the final line's tail \"" + *expected.finalTail +
                               "\" is not a regular expression: " + error.what());
        }
    }
    if (expected.requiredLine &&
        std::find(lines.begin(), lines.end(), *expected.requiredLine) == lines.end()) {
        problems.push_back("no line reads \"" + *expected.requiredLine + "\"");
    }
    for (const std::string& text : expected.requiredPatterns) {
        try {
            const std::regex pattern(text, std::regex::ECMAScript);
            if (std::none_of(lines.begin(), lines.end(), [&pattern](const std::string& line) {
                    return std::regex_match(line, pattern);
                })) {
                problems.push_back("no line matches \"" + text + "\"");
            }
        } catch (const std::regex_error& error) {
            problems.push_back("the pattern \"" + text +
                               "\" is not a regular expression: " + error.what());
        }
    }
    return problems;
}

} // namespace vorlane::probe_lane
