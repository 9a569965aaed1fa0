// Readings of a framed vector picture's own animation clock, taken from inside the canvas page,
// and the measurements that take two of them only while the probe bar's panel really stands on a
// screen, plain, after the canvas was told the bar is concealed, or after it was told it is
// revealed. A covered page is given no frames, so a reading taken then would say nothing; off
// the real screen every measurement answers nothing at once.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::platform {
class WebCanvasView;
} // namespace vorlane::platform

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

// Evaluates `script` in the canvas page: the JSON text of its value, or none when it threw, could
// not run or gave no answer within 5 s. Main thread only.
platform::Task<std::optional<std::string>>
evaluateCanvasPageScript(std::shared_ptr<platform::WebCanvasView> webView, std::string script);

// The timeline read once from the canvas page; nothing when the page gave no readable answer
// within the evaluation's time-out. Main thread only.
platform::Task<std::optional<SVGTimelineReading>>
readCanvasSVGTimeline(std::shared_ptr<platform::WebCanvasView> webView);

// What a measurement does to the canvas before its readings.
enum class SVGTimelineConcealment { untouched, concealed, revealed };

// What a measurement asks of the panel and the page, so it runs the same on the real panel and
// on virtual time.
struct SVGTimelinePanel {
    // Whether the launch lets the probe drive a real screen.
    std::function<bool()> allowsOnscreen;
    // Brings the panel's window front by the probes' rule (nothing without a window).
    std::function<void()> orderFront;
    // The window exists, is visible and no higher window covers it.
    std::function<bool()> showing;
    // Tells the canvas the bar is concealed (true) or revealed (false).
    std::function<void(bool)> setConcealed;
    std::function<platform::Task<std::optional<SVGTimelineReading>>()> read;
};

// Waits, for up to 20 s, bringing the panel front every 400 ms until it shows, then takes two
// readings (900 ms apart; concealing or revealing first, 300 ms before the first, and 700 ms
// apart) and answers them when the panel still shows after the second; a pair the panel stopped
// showing during is dropped and taken again while time remains. Nothing at once when the launch
// does not allow the real screen, nothing when no pair could be taken by the deadline.
platform::Task<std::optional<SVGTimelinePair>>
measureSVGTimelineWhilePanelShows(SVGTimelinePanel panel, SVGTimelineConcealment concealment,
                                  platform::Executor& executor);

// The three measurements on the probe bar's panel and canvas page. The concealed and revealed
// forms take the panel from the first controller and tell the canvas through the second one's
// settings coordinator; neither undoes what it told. Main thread only.
platform::Task<std::optional<SVGTimelinePair>>
measureOnscreenSVGTimeline(std::shared_ptr<BarController> controller,
                           std::shared_ptr<platform::WebCanvasView> webView);
platform::Task<std::optional<SVGTimelinePair>>
measureConcealedOnscreenSVGTimeline(std::shared_ptr<BarController> panelController,
                                    std::shared_ptr<BarController> coordinatorController,
                                    std::shared_ptr<platform::WebCanvasView> webView);
platform::Task<std::optional<SVGTimelinePair>>
measureRevealedOnscreenSVGTimeline(std::shared_ptr<BarController> panelController,
                                   std::shared_ptr<BarController> coordinatorController,
                                   std::shared_ptr<platform::WebCanvasView> webView);

// Tells the installed canvas page of the controller's bar that the bar is concealed or revealed,
// through the settings coordinator's canvas bridge; nothing when no canvas page is installed.
void setInstalledCanvasConcealed(const BarController& controller, bool concealed);

} // namespace vorlane::probes
