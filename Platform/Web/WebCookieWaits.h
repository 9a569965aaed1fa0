// Waits on a view's own cookie store, each bounded on the executor's clock. The engine calls
// back with nothing when it stores cookies; what it holds arrives as reports of cookies added, so
// a wait ends on the report it is after, and a list is read only once it carries a cookie the
// caller stored before asking.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Web/WebCanvasView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

// Stores `cookie` for `originURL` in the view's store; true once the store reported a cookie of
// that name and value added, false when the time-out passed first (an origin the engine keeps
// no cookies for is refused without a word) or the view went away.
Task<bool> storeCookieAwaited(std::weak_ptr<WebCanvasView> view, WebCookie cookie,
                              std::string originURL, Executor& executor, Duration timeout,
                              Duration poll);

// Every cookie the store holds, once what it reported holding carries a cookie named
// `markerName` (one the caller stored before asking, so the reports are known to have come);
// none when no such report came before the time-out or the view went away.
Task<std::optional<std::vector<WebCookie>>> listCookiesAwaited(std::weak_ptr<WebCanvasView> view,
                                                               std::string markerName,
                                                               Executor& executor, Duration timeout,
                                                               Duration poll);

} // namespace vorlane::platform
