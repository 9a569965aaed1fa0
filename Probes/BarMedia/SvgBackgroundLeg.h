// The vector picture leg of the canvas capture probe: SVG files picked through the real media
// pick of the settings coordinator and drawn by the real media canvas of the probe bar. The open
// panel offers them; a malformed one is refused and changes nothing; a well-formed one is adopted,
// loads, draws more than one colour and draws each fill mode differently off a real screen; an
// animated one runs its own timeline, which concealing the bar pauses and revealing resumes; and
// a scripted one is shown without its script ever running. The leg answers its criteria for the
// run to print and prints only its unmeasured lines itself.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/OpenPanels.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/BarMedia/OnscreenPanelCapture.h"
#include "Probes/BarMedia/SvgTimelineReadings.h"
#include "Vorlane/Background/MediaPick.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

class ProbeReport;

// Runs the leg on the started probe bar whose settings coordinator stores its picks in
// `assetsFolder`, its panel driven on screen through `panel`; captures are kept in
// `evidenceFolder` when one is given. The unmeasured lines go at once through `report` (the
// run's, which must outlive the leg), or to standard output without one. The bar is left wearing
// the last adopted picture with the "stretch" fill. Main thread only.
platform::Task<LegCriterionList>
runSVGBackgroundLeg(std::shared_ptr<BarController> controller, std::filesystem::path assetsFolder,
                    std::optional<std::filesystem::path> evidenceFolder, PanelOnScreen panel,
                    ProbeReport* report = nullptr);

namespace SvgLeg {

// The fixtures, as the files are written.
inline constexpr std::string_view malformedName = "malformed.svg";
inline constexpr std::string_view quadrantName = "quadrant.svg";
inline constexpr std::string_view animatedName = "animated.svg";
inline constexpr std::string_view scriptedName = "scripted.svg";
// An svg start tag followed by a cut-off rect: no well-formed document.
std::string malformedFixture();
// Four flat rectangles in two rows and two unequal columns (70 and 130 of 200).
std::string quadrantFixture();
// One rectangle whose fill cycles red, green, blue, red every 0.4 s without end.
std::string animatedFixture();
// A magenta rectangle "marker" and a script that would turn it green.
std::string scriptedFixture();

// The fill the scripted fixture keeps while its script never ran, and the one it would get.
inline constexpr std::string_view markerUntouchedFill = "rgb(255, 0, 255)";

// "reported " and the outcome's text (pickOutcomeText).
std::string pickOutcomeText(const BarMediaPickOutcome& outcome);

// Whether the panel offers the type of the "svg" file name extension, with the panel's types in
// the detail.
LegCriterion openPanelOfferCriterion(const platform::OpenPanelRequest& panel);

// The three criteria of a malformed pick: refused as undrawable (no other refusal), the pin and
// the store's file names as they were.
std::vector<LegCriterion> malformedRefusalCriteria(const BarMediaPickOutcome& outcome,
                                                   const std::optional<BarMaterial>& pinBefore,
                                                   const std::optional<BarMaterial>& pinAfter,
                                                   const std::vector<std::string>& namesBefore,
                                                   const std::vector<std::string>& namesAfter);

// The captures of the fill modes that were captured.
using FillCaptures = std::map<MediaFill, platform::CapturedImage>;

// With a "fill" capture: whether its nine samples hold at least two colours; none without it.
std::optional<LegCriterion> fillDrawCriterion(const FillCaptures& captures);
// One criterion for each two captured modes, in the modes' order: they must draw differently.
std::vector<LegCriterion> fillPairCriteria(const FillCaptures& captures);

// What a timeline check gives: the criteria it records, or, when it could not be measured, the
// names whose unmeasured lines it prints.
struct TimelineCheck {
    std::vector<LegCriterion> recorded;
    std::vector<std::string> unmeasured;
};

// The running timeline: not paused, and advancing between the two readings; measured only when
// the pair is there and the page composites frames.
TimelineCheck runningTimelineCheck(const std::optional<SVGTimelinePair>& pair, bool composites);
// Concealing holds the clock still and paused; revealing runs it on again; measured only when
// both pairs are there and the page composites frames.
TimelineCheck concealmentTimelineCheck(const std::optional<SVGTimelinePair>& concealed,
                                       const std::optional<SVGTimelinePair>& revealed,
                                       bool composites);

// The page script that reads the computed fill of the scripted fixture's marker.
std::string markerFillScript();
// Whether the scripted fixture's script never ran, from the JSON answer of markerFillScript
// (none when the evaluation failed).
LegCriterion scriptNeverRanCriterion(const std::optional<std::string>& answerJson);

} // namespace SvgLeg

} // namespace vorlane::probes
