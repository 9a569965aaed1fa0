// Legs a and b of the canvas containment probe: a canvas page's dialogs go nowhere and its
// script carries on; a cookie one canvas stores is not in another canvas's store.
#include "Hosting/Canvas/CanvasPages.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Web/WebCookieWaits.h"
#include "Probes/CanvasContainment/CanvasContainmentIsolation.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/CanvasContainmentLegs.h"
#include "Probes/Kit/ProbePause.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The engine's process starts with the first canvas of the run, so a page's first load may take
// far longer than the settle after it.
constexpr platform::Duration firstLoadLimit = 15s;
constexpr platform::Duration cookieTimeout = 10s;

platform::Task<bool> loadWithin(std::shared_ptr<platform::WebCanvasView> view,
                                platform::Executor* executor, platform::Duration limit) {
    std::function<bool()> loading = [view] { return view->isLoading(); };
    const bool ended =
        co_await waitWhileLoading(*executor, std::move(loading), limit, containmentPoll);
    co_return ended && view->lastLoadSucceeded();
}

} // namespace

std::optional<platform::WebCookie> makeLegBCookie() {
    platform::WebCookie cookie{std::string(legBCookieName), std::string(legBCookieValue),
                               std::string(legBCookieDomain), "/"};
    if (cookie.name.empty() || cookie.value.empty() || cookie.domain.empty()) {
        return std::nullopt;
    }
    return cookie;
}

bool holdsCookieNamed(const std::vector<platform::WebCookie>& cookies, std::string_view name) {
    return std::any_of(cookies.begin(), cookies.end(),
                       [name](const platform::WebCookie& cookie) { return cookie.name == name; });
}

LegBCookieReadings judgeLegBCookies(const LegBCookieObservations& seen) {
    LegBCookieReadings readings;
    readings.aHoldsItsCookie = seen.aList && holdsCookieNamed(*seen.aList, legBCookieName);
    if (!readings.aHoldsItsCookie) {
        readings.aDetail = seen.aStored ? "canvas A's list never showed the cookie it stored"
                                        : "canvas A's store never took the cookie";
    }
    readings.bHoldsNone = seen.bList && holdsCookieNamed(*seen.bList, legBControlName) &&
                          !holdsCookieNamed(*seen.bList, legBCookieName);
    if (!seen.bList) {
        readings.bDetail = "the control cookie set in canvas B was never read back";
    } else if (holdsCookieNamed(*seen.bList, legBCookieName)) {
        readings.bDetail = "canvas B's store holds a cookie named " + std::string(legBCookieName);
    }
    return readings;
}

platform::Task<void> legA_nilDelegateSuppressesDialogs(ContainmentReporter reporter,
                                                       platform::Executor* executor) {
    platform::assertMainThread("legA_nilDelegateSuppressesDialogs");
    enterProbeLeg("leg-a");
    fs::path folder;
    ShippedProbeCanvas canvas = makeShippedProbeCanvas(folder);
    canvas.view->loadHtml(ShaderCanvasDocument::html(), containmentBaseURL("://leg-a/"));
    const bool finished = co_await loadWithin(canvas.view, executor, firstLoadLimit);
    (void)finished;
    co_await probePause(*executor, containmentPageSettle);

    const auto state =
        co_await evaluateContainmentText(canvas.view, "document.readyState", executor);
    reporter("leg-a-fixture-loaded", state == std::optional<std::string>("complete"), "");

    // No dialog may reach the screen or hold the script: the evaluation comes back with the
    // script's last value. A dialog that does reach the screen fails the leg as soon as it shows,
    // and is closed so that the legs after this one still measure.
    const DialogScriptOutcome dialogs = co_await evaluateDialogScript(canvas.view, executor);
    reporter("leg-a-nil-delegate-suppresses-alert-confirm-prompt-and-the-run-continues",
             dialogs.suppressed(),
             "the script evaluation returned after all three calls with no delegate to answer "
             "them");
    if (!dialogs.ran) {
        keepUnansweredViewToProcessEnd(canvas.view);
    }
    canvas = {};
    removeItemIgnoringError(folder);
}

platform::Task<void> legB_canvasesShareNoCookies(ContainmentReporter reporter,
                                                 platform::Executor* executor) {
    platform::assertMainThread("legB_canvasesShareNoCookies");
    enterProbeLeg("leg-b");
    const fs::path folder = makeProbeScratchFolder(canvasContainmentScratchPrefix);
    auto store = makeScratchAssetStore(folder);
    auto canvasA = makeShippedCanvasView(folder, {});
    auto canvasB = makeShippedCanvasView(folder, {});

    const auto cookie = makeLegBCookie();
    if (!cookie) {
        reporter("leg-b-fixture-cookie-constructed", false, "");
        removeItemIgnoringError(folder);
        co_return;
    }
    LegBCookieObservations seen;
    seen.aStored = co_await platform::storeCookieAwaited(
        canvasA, *cookie, std::string(legBCookieOrigin), *executor, cookieTimeout, containmentPoll);
    seen.aList = co_await platform::listCookiesAwaited(canvasA, std::string(legBCookieName),
                                                       *executor, cookieTimeout, containmentPoll);

    // B's list is judged only once it carries a cookie B itself stored: an empty answer of a
    // store that never answered would read as "holds none".
    const platform::WebCookie control{std::string(legBControlName), "control",
                                      std::string(legBCookieDomain), "/"};
    seen.bStored = co_await platform::storeCookieAwaited(
        canvasB, control, std::string(legBCookieOrigin), *executor, cookieTimeout, containmentPoll);
    seen.bList = co_await platform::listCookiesAwaited(canvasB, std::string(legBControlName),
                                                       *executor, cookieTimeout, containmentPoll);

    const LegBCookieReadings readings = judgeLegBCookies(seen);
    reporter("leg-b-canvas-a-holds-the-cookie-it-set", readings.aHoldsItsCookie, readings.aDetail);
    reporter("leg-b-canvas-b-holds-none-of-canvas-as-cookies", readings.bHoldsNone,
             readings.bDetail);
    canvasA.reset();
    canvasB.reset();
    store.reset();
    removeItemIgnoringError(folder);
}

} // namespace vorlane::probes
