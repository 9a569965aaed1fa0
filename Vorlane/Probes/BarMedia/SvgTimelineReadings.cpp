/*
 * Reads the animation clock of an SVG document shown in a web page twice, a short gap apart, so
 * that a caller can compare the two while a bar's panel is on screen. The measure functions wrap
 * their controllers and page in a set of callbacks that hold them weakly, and a loop drives those:
 * bring the panel forward, check that it shows, optionally tell the canvas whether it is
 * concealed, read, wait, read again. Each reading runs a script in the page, polls for its JSON
 * answer and parses it. Failure travels as an empty optional, and the probe entry points must run
 * on the main thread.
 */
#include "Vorlane/Probes/BarMedia/SvgTimelineReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/Web/WebCanvasView.h"
#include "Vorlane/Background/BarBackground.h"
#include "Vorlane/Background/CanvasBridge.h"
#include "Vorlane/Controller/BarControllerProbeAccess.h"
#include "Vorlane/Controller/ProgramSettingsCoordinator.h"
#include "Vorlane/Probes/BarMedia/TemporaryKitStandIn.h"
#include "Vorlane/Probes/Kit/ProbePause.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <utility>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

// Limits when a new attempt may begin, not how long a running one may take; see the check at the
// end of the measuring loop.
constexpr auto panelDeadline = 20s;
constexpr auto notShowingPause = 400ms;
constexpr auto plainReadingGap = 900ms;
// Shorter than the plain gap, but a told attempt first waits 300 ms after telling the canvas, so
// its pauses come to 1000 ms against 900 ms.
constexpr auto toldReadingGap = 700ms;
constexpr auto afterTellingPause = 300ms;
// A page that keeps quiet this long gave no reading.
constexpr auto evaluationTimeout = 5s;
constexpr auto evaluationPoll = 25ms;

// Turns the callback-style evaluate() into something to await, by polling. The arguments are taken
// by value because a coroutine's frame keeps its own copies; references to a caller's locals could
// dangle after the first pause.
platform::Task<std::optional<std::string>>
evaluateInPage(std::weak_ptr<platform::WebCanvasView> weak, std::string script,
               platform::Executor* executor) {
    // Shared with the callback, which may still fire after the timeout, when this coroutine's
    // frame is gone. An empty optional means that nothing has been answered yet.
    auto answer = std::make_shared<std::optional<platform::WebScriptResult>>();
    // The strong pointer lives just for this if statement, so the waiting below does not keep the
    // page alive.
    if (const auto view = weak.lock()) {
        view->evaluate(std::move(script),
                       [answer](platform::WebScriptResult result) { *answer = std::move(result); });
    } else {
        co_return std::nullopt;
    }
    const auto deadline = executor->now() + evaluationTimeout;
    // Ends on an answer, after 5 s (about 200 polls of 25 ms), or when the page is gone. An answer
    // that lands during the last pause still counts, because the test after the loop looks at the
    // answer and not at the clock.
    while (!*answer && executor->now() < deadline && !weak.expired()) {
        co_await probePause(*executor, evaluationPoll);
    }
    // A script that ended in any outcome other than a value is treated like silence.
    if (!*answer || (*answer)->outcome != platform::WebScriptResult::Outcome::value) {
        co_return std::nullopt;
    }
    co_return (*answer)->valueJson;
}

bool deadlinePassed(const platform::Executor& executor, platform::MonotonicInstant deadline) {
    return executor.now() >= deadline;
}

} // namespace

// A function called on the spot, so it leaves no names in the page. It gives null when the frame
// is absent or is not an iframe, when its document cannot be reached, as with a cross-origin
// frame, and when the document's root lacks animationsPaused, as an HTML root does. Otherwise it
// gives the pause flag and the SVG clock in seconds.
std::string svgTimelineScript() {
    return "(function(){var frame=document.getElementById('vorlane-media-frame');"
           "if(!frame||frame.tagName!=='IFRAME'){return null;}"
           "var doc=null;try{doc=frame.contentDocument;}catch(e){return null;}"
           "var root=doc?doc.documentElement:null;"
           "if(!root||typeof root.animationsPaused!=='function'){return null;}"
           "return {paused:root.animationsPaused(),currentTime:root.getCurrentTime()};})()";
}

// Turns {"paused":false,"currentTime":1.5} into a reading of false and 1.5. The script's null, a
// missing field or a field of the wrong type gives no reading.
std::optional<SVGTimelineReading> parseSVGTimelineAnswer(const std::optional<std::string>& json) {
    if (!json) {
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text yields a discarded value, which is
    // not an object and so fails the next test.
    const auto value = nlohmann::json::parse(*json, nullptr, false);
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto paused = value.find("paused");
    const auto currentTime = value.find("currentTime");
    // The end checks come first in each pair because an end iterator must not be dereferenced.
    // is_number() also accepts integers, so a clock at exactly 2 is read as 2.0.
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

// Keeps a failed reading apart from a real one at time zero, which still prints both fields.
std::string svgTimelineReadingText(const std::optional<SVGTimelineReading>& reading) {
    if (!reading) {
        return "none";
    }
    return std::string("paused=") + (reading->paused ? "true" : "false") +
           " currentTime=" + platform::formatGeneral(reading->currentTime, 6);
}

platform::Task<std::optional<std::string>>
evaluateCanvasPageScript(std::shared_ptr<platform::WebCanvasView> webView, std::string script) {
    platform::assertMainThread("evaluateCanvasPageScript");
    if (!webView) {
        co_return std::nullopt;
    }
    // Held weakly while it answers: a page that goes away is no answer.
    std::weak_ptr<platform::WebCanvasView> weak = webView;
    // A coroutine's parameter lives until the coroutine ends, so without this reset the page would
    // be kept alive through the whole wait and could not be seen to expire.
    webView.reset();
    co_return co_await evaluateInPage(std::move(weak), std::move(script),
                                      &platform::mainExecutor());
}

// A null page is accepted and gives no reading, which the panel's read callback relies on when its
// weak pointer has expired.
platform::Task<std::optional<SVGTimelineReading>>
readCanvasSVGTimeline(std::shared_ptr<platform::WebCanvasView> webView) {
    const auto answer = co_await evaluateCanvasPageScript(std::move(webView), svgTimelineScript());
    co_return parseSVGTimelineAnswer(answer);
}

// A pair counts only if the panel shows both before the first reading and after the second;
// otherwise the attempt is thrown away and repeated. A failed reading is not retried, so a
// returned pair may hold empty readings. The executor is taken by reference and must outlive the
// task.
platform::Task<std::optional<SVGTimelinePair>>
measureSVGTimelineWhilePanelShows(SVGTimelinePanel panel, SVGTimelineConcealment concealment,
                                  platform::Executor& executor) {
    // With no permission callback, or a refusal, the measurement ends before the panel is touched.
    const bool allowed = panel.allowsOnscreen && panel.allowsOnscreen();
    if (!allowed) {
        co_return std::nullopt;
    }
    const bool tells = concealment != SVGTimelineConcealment::untouched;
    const auto gap =
        tells ? platform::Duration(toldReadingGap) : platform::Duration(plainReadingGap);
    const auto deadline = executor.now() + panelDeadline;
    while (true) {
        if (panel.orderFront) {
            panel.orderFront();
        }
        const bool shows = panel.showing && panel.showing();
        if (!shows) {
            // At 400 ms a round, a panel that does not show is asked for about 50 times before the
            // 20 s run out. The pause also yields the thread, which the panel may need in order to
            // appear.
            co_await probePause(executor, notShowingPause);
            if (deadlinePassed(executor, deadline)) {
                co_return std::nullopt;
            }
            continue;
        }
        if (tells) {
            if (panel.setConcealed) {
                // Revealed sends an explicit false, unlike untouched, which sends nothing. The
                // canvas is told again on each attempt that finds the panel showing.
                panel.setConcealed(concealment == SVGTimelineConcealment::concealed);
            }
            // Gives the page time to act on the message before the first reading is taken.
            co_await probePause(executor, afterTellingPause);
        }
        SVGTimelinePair pair;
        if (panel.read) {
            pair.first = co_await panel.read();
        }
        co_await probePause(executor, gap);
        if (panel.read) {
            pair.second = co_await panel.read();
        }
        const bool stillShows = panel.showing && panel.showing();
        if (stillShows) {
            co_return pair;
        }
        // Checked after the success test, so a good pair is returned even when it arrives late.
        // With the page reader, a told attempt begun at 19.9 s can run about 11 s longer: two
        // pauses totalling 1 s and two readings of up to 5 s each.
        if (deadlinePassed(executor, deadline)) {
            co_return std::nullopt;
        }
    }
}

namespace {

// The panel of `panelController` and the page of `webView`; the canvas is told through
// `coordinatorController`. Everything is held weakly: a bar or page that goes away shows nothing
// and reads nothing.
SVGTimelinePanel probeBarTimelinePanel(std::weak_ptr<BarController> panelController,
                                       std::weak_ptr<BarController> coordinatorController,
                                       std::weak_ptr<platform::WebCanvasView> webView) {
    SVGTimelinePanel panel;
    panel.allowsOnscreen = [] { return probeAllowsOnscreen(); };
    panel.orderFront = [panelController] {
        if (const auto bar = panelController.lock()) {
            orderProbePanelFront(*bar);
        }
    };
    // The bar is locked afresh on each call and released on return, so an expired bar simply
    // counts as not showing.
    panel.showing = [panelController] {
        const auto bar = panelController.lock();
        return bar && isPanelWindowShowing(*bar);
    };
    panel.setConcealed = [coordinatorController](bool concealed) {
        if (const auto bar = coordinatorController.lock()) {
            setInstalledCanvasConcealed(*bar, concealed);
        }
    };
    // A plain lambda that returns the task, not a coroutine itself: the locked page is moved into
    // the reader's own parameter, so nothing in the task refers back to this closure.
    panel.read = [webView] { return readCanvasSVGTimeline(webView.lock()); };
    return panel;
}

platform::Task<std::optional<SVGTimelinePair>>
measureOnProbeBar(std::shared_ptr<BarController> panelController,
                  std::shared_ptr<BarController> coordinatorController,
                  std::shared_ptr<platform::WebCanvasView> webView,
                  SVGTimelineConcealment concealment) {
    platform::assertMainThread("measureOnscreenSVGTimeline");
    auto panel = probeBarTimelinePanel(panelController, coordinatorController, webView);
    // The callbacks now hold weak pointers, and these resets drop the frame's strong ones, so a
    // long measurement does not keep the bar or the page alive.
    panelController.reset();
    coordinatorController.reset();
    webView.reset();
    co_return co_await measureSVGTimelineWhilePanelShows(std::move(panel), concealment,
                                                         platform::mainExecutor());
}

} // namespace

platform::Task<std::optional<SVGTimelinePair>>
measureOnscreenSVGTimeline(std::shared_ptr<BarController> controller,
                           std::shared_ptr<platform::WebCanvasView> webView) {
    // Copied in a statement of its own because the order in which call arguments are evaluated is
    // unspecified; a copy beside the move could read an emptied pointer. The untouched mode does
    // not use this second controller.
    auto coordinatorController = controller;
    return measureOnProbeBar(std::move(controller), std::move(coordinatorController),
                             std::move(webView), SVGTimelineConcealment::untouched);
}

// The first controller's panel is brought forward and watched, while the concealment message goes
// through the second one's coordinator.
platform::Task<std::optional<SVGTimelinePair>>
measureConcealedOnscreenSVGTimeline(std::shared_ptr<BarController> panelController,
                                    std::shared_ptr<BarController> coordinatorController,
                                    std::shared_ptr<platform::WebCanvasView> webView) {
    return measureOnProbeBar(std::move(panelController), std::move(coordinatorController),
                             std::move(webView), SVGTimelineConcealment::concealed);
}

platform::Task<std::optional<SVGTimelinePair>>
measureRevealedOnscreenSVGTimeline(std::shared_ptr<BarController> panelController,
                                   std::shared_ptr<BarController> coordinatorController,
                                   std::shared_ptr<platform::WebCanvasView> webView) {
    return measureOnProbeBar(std::move(panelController), std::move(coordinatorController),
                             std::move(webView), SVGTimelineConcealment::revealed);
}

// Walks from the controller to its coordinator, background, installed surface and hosted page, and
// tells the bridge about that page. If a link is missing, it returns without doing anything.
void setInstalledCanvasConcealed(const BarController& controller, bool concealed) {
    platform::assertMainThread("setInstalledCanvasConcealed");
    const auto coordinator = std::dynamic_pointer_cast<ProgramSettingsCoordinator>(
        BarControllerProbeAccess::settingsCoordinator(controller));
    if (!coordinator || !coordinator->background() || !coordinator->canvasBridge()) {
        return;
    }
    const auto& surface = coordinator->background()->installedSurface();
    if (!surface) {
        return;
    }
    // The cast gives null both for an empty surface and for hosted content that is not a
    // scriptable canvas, so neither is told anything.
    const auto page = std::dynamic_pointer_cast<CanvasScriptPort>(surface->hosted());
    if (!page) {
        return;
    }
    coordinator->canvasBridge()->setCanvasConcealed(page, concealed);
}

} // namespace vorlane::probes
