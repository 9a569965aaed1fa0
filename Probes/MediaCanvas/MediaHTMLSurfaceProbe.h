// The HTML surface probe: a web page picked as the bar's background is drawn as a document of its
// own inside the media canvas, never as markup of the canvas page. It checks that the accepted
// formats admit an HTML file, that a real pick lands and the row names it as a page, that the
// canvas frame holds the picked file itself under a sandbox that grants script and nothing else,
// that the page's own script runs and the canvas page cannot reach into it, that script runs
// under the policy for person-supplied files and not the program's own, that the one shared
// speed reaches it, that a page naming network resources draws without them and never waits,
// that a page the store cannot serve reports itself failed until a page that draws clears it,
// that the failure and its recovery reach the settings row, and, on a display, that the surface
// changes over time and an unservable page shows the bar's floor colour.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view htmlSurfaceVariable = "VORLANE_PROBE_HTML_SURFACE";
inline constexpr std::string_view htmlSurfaceTag = "MEDIA-HTML-SURFACE";
inline constexpr std::string_view htmlSurfaceScratchPrefix = "vorlane-probe-html-surface-";
// Hashed, never stored: the page no store can serve.
inline constexpr std::string_view phantomPageText = "vorlane-probe-967-phantom-page";
// A host under a top-level domain reserved never to resolve, so nothing leaves the machine.
inline constexpr std::string_view unresolvableHost = "artwork.vorlane-probe.invalid";

namespace HTMLSurfaceCriterion {
inline constexpr std::string_view legA = "leg-a-the-accepted-set-admits-an-html-file";
inline constexpr std::string_view leg0 = "leg-0-the-media-page-loaded-and-defined-both-setters";
inline constexpr std::string_view legC = "leg-c-the-frame-holds-the-picked-file-itself";
inline constexpr std::string_view legD = "leg-d-the-picked-documents-own-script-ran";
inline constexpr std::string_view legE =
    "leg-e-a-person-authored-document-is-unreachable-from-the-page";
inline constexpr std::string_view legF =
    "leg-f-script-runs-under-the-person-policy-and-not-the-app-one";
inline constexpr std::string_view legG = "leg-g-the-chosen-speed-reaches-the-picked-document";
inline constexpr std::string_view legH =
    "leg-h-a-page-naming-the-network-draws-without-it-and-never-waits";
inline constexpr std::string_view legJ =
    "leg-j-a-page-the-store-cannot-serve-reports-itself-failed";
inline constexpr std::string_view legJ2 = "leg-j2-a-repicked-page-that-draws-clears-the-report";
} // namespace HTMLSurfaceCriterion

// The two fixture pages, complete UTF-8 documents: the animated page (a keyframe cycle, a report
// on load and on every speed message) and the network page (a stylesheet and an image on the
// unresolvable host, a report on load carrying the image's natural width).
std::string animatedFixturePage();
std::string networkFixturePage();
// The document that runs one inline script under `policy` (a meta element); the script sets
// window.<ranGlobal> to true.
std::string policyDocument(std::string_view policy,
                           std::string_view ranGlobal = "__probeInlineRan");

// The scripts the probe evaluates in the canvas page.
std::string reportListenerScript();
std::string frameInspectionScript();
std::string reachScript();

// What the frame inspection script answered: src and sandbox (empty when absent or no text),
// width (0 when absent or no number).
struct FrameInspection {
    std::string src;
    double width = 0;
    std::string sandbox;
};
// None for an answer that is no object (null, an error).
std::optional<FrameInspection> parseFrameInspection(const std::optional<std::string>& answerJson);
// Leg C: src is the expected address, width above 0, sandbox exactly "allow-scripts".
bool frameHoldsPickedFile(const FrameInspection& frame, std::string_view expectedSrc);
// "src=<the picked file|src> width=<whole> sandbox=<sandbox>".
std::string frameInspectionDetail(const FrameInspection& frame, std::string_view expectedSrc);

// The page report: the answer when it is an object, as its JSON text; none otherwise.
std::optional<std::string> pageReportOf(const std::optional<std::string>& answerJson);
// Whether the report's probeHTMLAlive is the Boolean true.
bool reportIsAlive(const std::optional<std::string>& report);
// The report's reason when it is text.
std::optional<std::string> reportReason(const std::optional<std::string>& report);
// A number field of the report; -1 when missing or no number.
double reportNumber(const std::optional<std::string>& report, std::string_view field);

// Leg H: the width is 0 and the report came in under 4 s.
bool networkLegHolds(double elapsedSeconds, double blockedImageWidth);
// "reported after <seconds, two decimals>s, the named image is <whole width> wide".
std::string networkLegDetail(double elapsedSeconds, double blockedImageWidth);

// The final line and the status: the summary and every record when nothing failed, else the
// failures then the records.
struct HTMLSurfaceVerdict {
    std::string line;
    int status = 0;
};
HTMLSurfaceVerdict htmlSurfaceVerdict(const std::vector<std::string>& failures,
                                      std::string_view joinedRecords);

bool mediaHTMLSurfaceProbeRequested(const ProbeLaunch& launch);
void runMediaHTMLSurfaceProbe(const ProbeRun& run);

} // namespace vorlane::probes
