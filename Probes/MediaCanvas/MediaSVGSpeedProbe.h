// The SVG speed probe: a picked vector background obeys the bar's playback speed and its
// concealment. A declarative timeline has no rate of its own, so the canvas page holds it at
// zero and while concealed, drives it itself at an intermediate speed and leaves it free at full
// speed; seeking a held timeline still moves what it draws. The keyframe, policy and surface
// legs follow (SVGKeyframeLegs). The probe builds no bar: it stages its fixture in a scratch
// asset store of its own and drives a canvas view of the shipped factory through the page's
// functions, reading the framed document back.
#pragma once

#include "Probes/BarMedia/SvgTimelineReadings.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view svgSpeedVariable = "VORLANE_PROBE_SVG_SPEED";
inline constexpr std::string_view svgSpeedTag = "MEDIA-SVG-SPEED";
inline constexpr std::string_view svgSpeedScratchPrefix = "vorlane-probe-svg-speed-";

namespace SVGTimelineCriterion {
inline constexpr std::string_view pageLoaded =
    "leg-0-the-media-page-loaded-and-defined-both-setters";
inline constexpr std::string_view rootParsed =
    "leg-0-the-picked-markup-parsed-into-a-live-animatable-root";
inline constexpr std::string_view freeByDefault =
    "leg-a-the-shipped-default-leaves-the-timeline-running-free";
inline constexpr std::string_view zeroHolds = "leg-b-zero-holds-the-timeline-still";
inline constexpr std::string_view intermediateDrives =
    "leg-c-an-intermediate-speed-holds-the-timeline-so-it-can-be-driven";
inline constexpr std::string_view seekMoves = "leg-d-seeking-a-held-timeline-moves-what-it-draws";
inline constexpr std::string_view concealedHolds =
    "leg-e-a-concealed-bar-holds-the-timeline-even-at-full-speed";
inline constexpr std::string_view revealToChosen =
    "leg-e-reveal-returns-to-the-chosen-speed-never-to-natural-speed";
inline constexpr std::string_view revealToFree =
    "leg-e-reveal-at-full-speed-returns-the-timeline-to-its-own-free-run";
} // namespace SVGTimelineCriterion

inline constexpr std::string_view drivenOffDisplayReason = "unmeasured=driven-advance-off-display";

// Whether the launch selects the probe (any value, the empty one included).
bool svgSpeedProbeRequested(const ProbeLaunch& launch);

// The timeline fixture: a circle "probe-dot" whose cx runs from 0 to 100 over 60 s, forever.
std::string svgTimelineFixture();

// One second of the timeline: whether its root reported paused at the end, how far its clock
// moved (0 when either reading failed), and how many frames the page was given meanwhile (-1
// when the count could not be read).
struct TimelineSample {
    bool paused = false;
    double advance = 0;
    std::int64_t frames = -1;

    bool operator==(const TimelineSample&) const = default;
};
TimelineSample timelineSampleFrom(const std::optional<SVGTimelineReading>& first,
                                  const std::optional<SVGTimelineReading>& second,
                                  std::int64_t frames);

// "advance=<the advance rounded to a whole number, as a double> paused=<true|false>".
std::string advanceDetail(const TimelineSample& sample);
// Running free: advance above 0.5 and not paused.
bool timelineRunsFree(const TimelineSample& sample);
// Held: advance below 0.05 and paused.
bool timelineHeld(const TimelineSample& sample);

// What a sample at an intermediate speed shows. Paused is needed in every case. When the page
// was given frames during the sample its own clock drove the timeline, which must then have
// moved by about half a second (strictly between 0.25 and 0.75); a page given no frames drives
// nothing, and the advance cannot be judged.
struct DrivenJudgement {
    enum class Kind { held, failed, unmeasured };
    Kind kind = Kind::failed;
    // The detail of a measured verdict, or the reason of an unmeasured one.
    std::string text;
};
DrivenJudgement judgeDrivenTimeline(const TimelineSample& sample);

// "animVal <first> then <last>", each rounded to hundredths or "unread"; and whether the first
// and last readings differ by more than 0.01.
std::string seekDetail(const std::vector<std::optional<double>>& readings);
bool timelineSeekMoved(const std::vector<std::optional<double>>& readings);

// The failures line (none without failures), the final line and the exit status; `log` holds
// the report's records ("<name>=true|false" and " (<detail>)"), in report order. Criteria left
// unmeasured have lines of their own and are in neither list.
struct SVGSpeedVerdict {
    std::optional<std::string> failuresLine;
    std::string line;
    int status = 0;
};
SVGSpeedVerdict svgSpeedVerdict(const std::vector<std::string>& failures,
                                const std::vector<std::string>& log);

void runMediaSVGSpeedProbe(const ProbeRun& run);

} // namespace vorlane::probes
