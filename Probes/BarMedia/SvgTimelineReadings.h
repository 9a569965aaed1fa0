// Readings of a framed vector picture's own animation clock, taken from inside the canvas page,
// and the measurements that take two of them only while the probe bar's panel really stands on a
// screen, plain, after the canvas was told the bar is concealed, or after it was told it is
// revealed. A covered page is given no frames, so a reading taken then would say nothing; off
// the real screen every measurement answers nothing at once.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/OnscreenPanelCapture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// One reading of the SVG root's timeline: whether its animations are paused and its current
// time in seconds.
struct SVGTimelineReading {
    bool paused = false;
    double currentTime = 0;

    bool operator==(const SVGTimelineReading&) const = default;
};

// Two readings taken apart in time; either may be missing when that read failed.
struct SVGTimelinePair {
    std::optional<SVGTimelineReading> first;
    std::optional<SVGTimelineReading> second;

    bool operator==(const SVGTimelinePair&) const = default;
};

// The page script: the timeline of the document framed in "vorlane-media-frame" when that frame
// is an IFRAME whose root has a SMIL clock, else null.
std::string svgTimelineScript();

// A reading from the page's JSON answer: an object whose "paused" is a truth value and whose
// "currentTime" a finite number; nothing for any other answer, or for none.
std::optional<SVGTimelineReading> parseSVGTimelineAnswer(const std::optional<std::string>& json);

// "paused=<true|false> currentTime=<seconds>", or "none" for a missing reading.
std::string svgTimelineReadingText(const std::optional<SVGTimelineReading>& reading);

// The timeline read once from the canvas page; nothing when the page gave no readable answer.
platform::Task<std::optional<SVGTimelineReading>>
readCanvasSVGTimeline(std::shared_ptr<CanvasPage> page);

// What a measurement does to the canvas before its readings.
enum class SVGTimelineConcealment { untouched, concealed, revealed };

// Waits, for up to 20 s, bringing the panel front every 400 ms until it shows, then takes two
// readings with `read` (900 ms apart; telling the canvas through `setConcealed` first, 300 ms
// before the first, and 700 ms apart) and answers them when the panel still shows after the
// second; a pair the panel stopped showing during is dropped and taken again (told again) while
// time remains. Nothing at once when the launch does not allow the real screen, nothing when no
// pair could be taken by the deadline, and nothing after the first look when that finds the panel
// still covered after a deadline the run already spent covered (panelKnownCovered).
platform::Task<std::optional<SVGTimelinePair>> measureSVGTimelineWhilePanelShows(
    PanelOnScreen panel, SVGTimelineConcealment concealment,
    std::function<void(bool concealed)> setConcealed,
    std::function<platform::Task<std::optional<SVGTimelineReading>>()> read);

// The three measurements on the probe bar's panel and its canvas page. The concealed and
// revealed forms tell the canvas of `coordinatorController`'s bar, as the bar's presence tells
// it; neither undoes what it told. Main thread only.
platform::Task<std::optional<SVGTimelinePair>>
measureOnscreenSVGTimeline(PanelOnScreen panel, std::shared_ptr<CanvasPage> page);
platform::Task<std::optional<SVGTimelinePair>>
measureConcealedOnscreenSVGTimeline(PanelOnScreen panel,
                                    std::shared_ptr<BarController> coordinatorController,
                                    std::shared_ptr<CanvasPage> page);
platform::Task<std::optional<SVGTimelinePair>>
measureRevealedOnscreenSVGTimeline(PanelOnScreen panel,
                                   std::shared_ptr<BarController> coordinatorController,
                                   std::shared_ptr<CanvasPage> page);

} // namespace vorlane::probes
