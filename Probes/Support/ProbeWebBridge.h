// A page the self-checks load and question: a web view in no window that answers the asset
// scheme only through its owner's callback, takes its HTML as the root document of a base URL of
// that scheme (never as a data: document, which a canvas's navigation rule would cancel), and
// hands every answer back as a JSON value or as nothing: a page that throws, rejects, goes away
// or keeps quiet past its time-out is no answer, never a hang.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Web/WebCanvasView.h"
#include "Platform/Web/WebSchemeAnswer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::platform {

struct ProbeWebTimings {
    Duration pageLoad = std::chrono::seconds(15);
    Duration evaluation = std::chrono::seconds(5);
    // How often a wait asks whether its answer came, on the executor's clock.
    Duration poll = std::chrono::milliseconds(25);
};

class ProbeWebBridge final : public std::enable_shared_from_this<ProbeWebBridge> {
public:
    // Needs a widget application made after prepareWebEngine(). The executor runs the waits and
    // must outlive the bridge's tasks.
    static std::shared_ptr<ProbeWebBridge> make(WebSchemeAnswer answer, Executor& executor,
                                                ProbeWebTimings timings = {});
    // A bridge over a view someone else made and loaded (a canvas the program installed): its
    // size and its page are left as they are, and `load` is never needed.
    static std::shared_ptr<ProbeWebBridge> over(std::shared_ptr<WebCanvasView> view,
                                                Executor& executor, ProbeWebTimings timings = {});

    // Loads `html` as the root document of `baseURL`; true once the page finished loading. False
    // when it failed, when the time-out passed first, or when `baseURL` is no well-formed URL of
    // the asset scheme (then nothing is loaded at all).
    Task<bool> load(std::string html, std::string baseURL);
    // The JSON text of the expression's value in the page; none when it threw, could not be run
    // or did not answer in time.
    Task<std::optional<std::string>> evaluate(std::string expression);
    // Calls `functionSource`, the text of a script function expression of the caller's own, with
    // the members of `argumentsJson` (a JSON array) handed over as literals, and awaits the
    // promise it returns (or takes its value); the JSON text of what it settled to, none when it
    // threw or rejected, could not be called or did not settle in time.
    Task<std::optional<std::string>> call(std::string functionSource, std::string argumentsJson);

    // The top document's URL.
    std::string url() const;
    // Whether the view is loading its top document now.
    bool isLoading() const;
    // What the page asked for and was turned down.
    const WebCanvasRefusals& refusals() const;
    const ProbeWebTimings& timings() const { return timings_; }

private:
    ProbeWebBridge(std::shared_ptr<WebCanvasView> view, Executor& executor,
                   ProbeWebTimings timings);
    static Task<bool> loadPage(std::shared_ptr<ProbeWebBridge> self, std::string html,
                               std::string baseURL);
    static Task<std::optional<std::string>> evaluateIn(std::shared_ptr<ProbeWebBridge> self,
                                                       std::string expression);
    static Task<std::optional<std::string>> callIn(std::shared_ptr<ProbeWebBridge> self,
                                                   std::string functionSource,
                                                   std::string argumentsJson);
    // The outcome of one evaluation, waited for until `deadline`; none when none came by then.
    static Task<std::optional<WebScriptResult>> answerBy(std::shared_ptr<ProbeWebBridge> self,
                                                         std::string expression,
                                                         MonotonicInstant deadline);

    std::shared_ptr<WebCanvasView> view_;
    Executor* executor_;
    ProbeWebTimings timings_;
    std::uint64_t nextCall_ = 1;
};

} // namespace vorlane::platform
