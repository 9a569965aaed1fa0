// The cookie store's waits: a report observer for the length of one wait, polled on the
// executor's clock.
#include "Platform/Web/WebCookieWaits.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <utility>

namespace vorlane::platform {

namespace {

// Both waits run as coroutines on the main thread and look at their condition again after each
// sleep of one poll. The store wait listens for reports and ends on a flag its observer sets,
// while the list wait registers nothing and reads the list the view keeps. Neither treats a
// time-out or a vanished view as an exception; the result alone tells.
bool named(const std::vector<WebCookie>& cookies, const std::string& name) {
    return std::any_of(cookies.begin(), cookies.end(),
                       [&name](const WebCookie& cookie) { return cookie.name == name; });
}

} // namespace

Task<bool> storeCookieAwaited(std::weak_ptr<WebCanvasView> view, WebCookie cookie,
                              std::string originURL, Executor& executor, Duration timeout,
                              Duration poll) {
    assertMainThread("storeCookieAwaited");
    const auto deadline = executor.now() + timeout;
    auto seen = std::make_shared<bool>(false);
    std::shared_ptr<Disposable> observation;
    if (auto strong = view.lock()) {
        // Observing starts before setCookie, so a report that comes during that call is not
        // missed. The flag is shared and the cookie copied, so the handler does not lean on this
        // coroutine's frame.
        observation = strong->observeCookies([seen, cookie](const WebCookie& reported) {
            if (reported.name == cookie.name && reported.value == cookie.value) {
                *seen = true;
            }
        });
        strong->setCookie(cookie, std::move(originURL));
    } else {
        co_return false;
    }
    while (!*seen && executor.now() < deadline && !view.expired()) {
        co_await sleepFor(executor, poll);
    }
    if (observation) {
        observation->dispose();
    }
    co_return *seen;
}

Task<std::optional<std::vector<WebCookie>>> listCookiesAwaited(std::weak_ptr<WebCanvasView> view,
                                                               std::string markerName,
                                                               Executor& executor, Duration timeout,
                                                               Duration poll) {
    assertMainThread("listCookiesAwaited");
    const auto deadline = executor.now() + timeout;
    while (true) {
        const auto strong = view.lock();
        if (!strong) {
            co_return std::nullopt;
        }
        // Looked for before the deadline is tested: with a time-out of 100 ms and a poll of 40 ms,
        // the look at about 120 ms still counts.
        if (named(strong->cookies(), markerName)) {
            co_return strong->cookies();
        }
        if (executor.now() >= deadline) {
            co_return std::nullopt;
        }
        co_await sleepFor(executor, poll);
    }
}

} // namespace vorlane::platform
