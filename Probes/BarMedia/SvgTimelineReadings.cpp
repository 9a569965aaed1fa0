/*
 * Reads the animation clock of the SVG document framed in the canvas page, in pairs, so that a
 * caller can compare its state at two moments. The public measurements differ in the concealment
 * value and the bar they hand to measureOnProbeBar, which binds the telling and the reading to
 * real objects. measureSVGTimelineWhilePanelShows then runs the rounds: look at the panel, tell,
 * read, pause, read, ask the panel again. A reading travels from the page script through JSON text
 * to the parser, and a failure on the way becomes an empty optional.
 */
#include "Probes/BarMedia/SvgTimelineReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <utility>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

constexpr auto plainReadingGap = 900ms;
// A told round pauses 300 ms and then 700 ms, 1000 ms in all, against the 900 ms of a plain round.
constexpr auto toldReadingGap = 700ms;
constexpr auto afterTellingPause = 300ms;

} // namespace

// Failed lookups end as null, which the parser turns into a missing reading. The typeof test turns
// away a root element without the SVG animation methods, such as that of an HTML document.
std::string svgTimelineScript() {
    return "(function(){var frame=document.getElementById('vorlane-media-frame');"
           "if(!frame||frame.tagName!=='IFRAME'){return null;}"
           "var doc=null;try{doc=frame.contentDocument;}catch(e){return null;}"
           "var root=doc?doc.documentElement:null;"
           "if(!root||typeof root.animationsPaused!=='function'){return null;}"
           "return {paused:root.animationsPaused(),currentTime:root.getCurrentTime()};})()";
}

std::optional<SVGTimelineReading> parseSVGTimelineAnswer(const std::optional<std::string>& json) {
    if (!json) {
        return std::nullopt;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // so leaves by the same way as the JSON text null.
    const auto value = nlohmann::json::parse(*json, nullptr, false);
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto paused = value.find("paused");
    const auto currentTime = value.find("currentTime");
    if (paused == value.end() || !paused->is_boolean() || currentTime == value.end() ||
        !currentTime->is_number()) {
        return std::nullopt;
    }
    const double seconds = currentTime->get<double>();
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    return SVGTimelineReading{paused->get<bool>(), seconds};
}

std::string svgTimelineReadingText(const std::optional<SVGTimelineReading>& reading) {
    if (!reading) {
        return "none";
    }
    return std::string("paused=") + (reading->paused ? "true" : "false") +
           " currentTime=" + platform::formatGeneral(reading->currentTime, 6);
}

platform::Task<std::optional<SVGTimelineReading>>
readCanvasSVGTimeline(std::shared_ptr<CanvasPage> page) {
    if (!page) {
        co_return std::nullopt;
    }
    const auto answer = co_await page->evaluate(svgTimelineScript());
    co_return parseSVGTimelineAnswer(answer);
}

platform::Task<std::optional<SVGTimelinePair>> measureSVGTimelineWhilePanelShows(
    PanelOnScreen panel, SVGTimelineConcealment concealment,
    std::function<void(bool concealed)> setConcealed,
    std::function<platform::Task<std::optional<SVGTimelineReading>>()> read) {
    if (!panel.allowsOnscreen || !panel.executor) {
        co_return std::nullopt;
    }
    auto& executor = *panel.executor;
    const bool tells = concealment != SVGTimelineConcealment::untouched;
    const platform::Duration gap =
        tells ? platform::Duration(toldReadingGap) : platform::Duration(plainReadingGap);
    // The deadline is set once for all rounds, so retaking a dropped pair never extends the wait.
    const auto deadline = executor.now() + onscreenDeadline;
    bool showed = false;
    while (true) {
        if (!lookAtPanel(panel)) {
            if (panelKnownCovered(panel)) {
                co_return std::nullopt;
            }
            co_await probePause(executor, onscreenPause);
            if (executor.now() >= deadline) {
                // The note is made only when no look ever found the panel showing; a run that lost
                // the panel midway ends without it.
                if (!showed) {
                    notePanelStayedCovered(panel);
                }
                co_return std::nullopt;
            }
            continue;
        }
        showed = true;
        // This stands inside the loop, so a repeated round tells the canvas again and lets it
        // settle before the first reading.
        if (tells) {
            if (setConcealed) {
                setConcealed(concealment == SVGTimelineConcealment::concealed);
            }
            co_await probePause(executor, afterTellingPause);
        }
        SVGTimelinePair pair;
        if (read) {
            pair.first = co_await read();
        }
        co_await probePause(executor, gap);
        if (read) {
            pair.second = co_await read();
        }
        // The panel is asked before the clock, so a round begun in time still counts when it ends
        // past the deadline. A pair with missing readings is answered too, as only the panel
        // decides here.
        const bool stillShows = panel.shows && panel.shows();
        if (stillShows) {
            co_return pair;
        }
        if (executor.now() >= deadline) {
            co_return std::nullopt;
        }
    }
}

namespace {

platform::Task<std::optional<SVGTimelinePair>>
measureOnProbeBar(PanelOnScreen panel, std::weak_ptr<BarController> coordinatorController,
                  std::shared_ptr<CanvasPage> page, SVGTimelineConcealment concealment) {
    platform::assertMainThread("measureOnscreenSVGTimeline");
    // Only a weak reference is held: if the bar goes away during the waits, telling does nothing
    // and the readings carry on.
    auto tell = [coordinatorController](bool concealed) {
        if (const auto bar = coordinatorController.lock()) {
            driving::tellCanvasConcealed(*bar, concealed);
        }
    };
    auto read = [page] { return readCanvasSVGTimeline(page); };
    co_return co_await measureSVGTimelineWhilePanelShows(std::move(panel), concealment,
                                                         std::move(tell), std::move(read));
}

} // namespace

platform::Task<std::optional<SVGTimelinePair>>
measureOnscreenSVGTimeline(PanelOnScreen panel, std::shared_ptr<CanvasPage> page) {
    return measureOnProbeBar(std::move(panel), {}, std::move(page),
                             SVGTimelineConcealment::untouched);
}

platform::Task<std::optional<SVGTimelinePair>>
measureConcealedOnscreenSVGTimeline(PanelOnScreen panel,
                                    std::shared_ptr<BarController> coordinatorController,
                                    std::shared_ptr<CanvasPage> page) {
    // The shared pointer becomes a weak one here, so the running measurement does not keep the bar
    // alive; its owner has to.
    return measureOnProbeBar(std::move(panel), coordinatorController, std::move(page),
                             SVGTimelineConcealment::concealed);
}

platform::Task<std::optional<SVGTimelinePair>>
measureRevealedOnscreenSVGTimeline(PanelOnScreen panel,
                                   std::shared_ptr<BarController> coordinatorController,
                                   std::shared_ptr<CanvasPage> page) {
    return measureOnProbeBar(std::move(panel), coordinatorController, std::move(page),
                             SVGTimelineConcealment::revealed);
}

} // namespace vorlane::probes
