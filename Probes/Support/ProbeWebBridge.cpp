// The self-checks' page on a sealed web view: every wait bounded on the executor's clock.
#include "Probes/Support/ProbeWebBridge.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Web/CanvasNavigationPolicy.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane::platform {

namespace {

// The window slot a call's function is kept under while it runs: not enumerable, so the page's
// own code walking the window does not meet it.
std::string callSlotName(std::uint64_t id) {
    return "__vorlaneProbeCall" + std::to_string(id);
}

std::string installScript(const std::string& slot, const std::string& functionSource) {
    return "(Object.defineProperty(window," + nlohmann::json(slot).dump() + ",{value:(" +
           functionSource + "),configurable:true,enumerable:false}),true)";
}

std::string removeScript(const std::string& slot) {
    return "(delete window[" + nlohmann::json(slot).dump() + "])";
}

} // namespace

std::shared_ptr<ProbeWebBridge> ProbeWebBridge::make(WebSchemeAnswer answer, Executor& executor,
                                                     ProbeWebTimings timings) {
    assertMainThread("ProbeWebBridge.make");
    WebCanvasConfiguration configuration;
    configuration.scriptEnabled = true;
    configuration.scheme = assetURLScheme();
    configuration.answer = std::move(answer);
    // No decider: only the scheme's own URLs are navigated to.
    auto view = WebCanvasView::make(std::move(configuration));
    view->setCanvasSize({320, 240}, 1.0);
    return std::shared_ptr<ProbeWebBridge>(new ProbeWebBridge(std::move(view), executor, timings));
}

std::shared_ptr<ProbeWebBridge> ProbeWebBridge::over(std::shared_ptr<WebCanvasView> view,
                                                     Executor& executor, ProbeWebTimings timings) {
    assertMainThread("ProbeWebBridge.over");
    if (!view) {
        return nullptr;
    }
    return std::shared_ptr<ProbeWebBridge>(new ProbeWebBridge(std::move(view), executor, timings));
}

ProbeWebBridge::ProbeWebBridge(std::shared_ptr<WebCanvasView> view, Executor& executor,
                               ProbeWebTimings timings)
    : view_(std::move(view)), executor_(&executor), timings_(timings) {}

Task<bool> ProbeWebBridge::load(std::string html, std::string baseURL) {
    return loadPage(shared_from_this(), std::move(html), std::move(baseURL));
}

Task<std::optional<std::string>> ProbeWebBridge::evaluate(std::string expression) {
    return evaluateIn(shared_from_this(), std::move(expression));
}

Task<std::optional<std::string>> ProbeWebBridge::call(std::string functionSource,
                                                      std::string argumentsJson) {
    return callIn(shared_from_this(), std::move(functionSource), std::move(argumentsJson));
}

std::string ProbeWebBridge::url() const {
    return view_->url();
}

bool ProbeWebBridge::isLoading() const {
    return view_->isLoading();
}

const WebCanvasRefusals& ProbeWebBridge::refusals() const {
    return view_->refusals();
}

Task<bool> ProbeWebBridge::loadPage(std::shared_ptr<ProbeWebBridge> self, std::string html,
                                    std::string baseURL) {
    assertMainThread("ProbeWebBridge.load");
    // Only a URL of the view's own scheme may carry the root document; anything else would be
    // handed to the engine as a data: document.
    if (!isWellFormedAssetURL(baseURL)) {
        co_return false;
    }
    Executor& executor = *self->executor_;
    const auto deadline = executor.now() + self->timings_.pageLoad;
    const std::uint64_t before = self->view_->loadsFinished();
    self->view_->loadHtml(std::move(html), std::move(baseURL));
    while (self->view_->loadsFinished() == before) {
        if (executor.now() >= deadline) {
            co_return false;
        }
        co_await sleepFor(executor, self->timings_.poll);
    }
    co_return self->view_->lastLoadSucceeded();
}

Task<std::optional<WebScriptResult>> ProbeWebBridge::answerBy(std::shared_ptr<ProbeWebBridge> self,
                                                              std::string expression,
                                                              MonotonicInstant deadline) {
    Executor& executor = *self->executor_;
    // The answer may come after the wait gave up; it then lands here and is dropped.
    auto answer = std::make_shared<std::optional<WebScriptResult>>();
    self->view_->evaluate(std::move(expression),
                          [answer](WebScriptResult result) { *answer = std::move(result); });
    while (!*answer && executor.now() < deadline) {
        co_await sleepFor(executor, self->timings_.poll);
    }
    co_return *answer;
}

Task<std::optional<std::string>> ProbeWebBridge::evaluateIn(std::shared_ptr<ProbeWebBridge> self,
                                                            std::string expression) {
    assertMainThread("ProbeWebBridge.evaluate");
    const auto deadline = self->executor_->now() + self->timings_.evaluation;
    const auto answer = co_await answerBy(self, std::move(expression), deadline);
    if (!answer || answer->outcome != WebScriptResult::Outcome::value) {
        co_return std::nullopt;
    }
    co_return answer->valueJson;
}

Task<std::optional<std::string>> ProbeWebBridge::callIn(std::shared_ptr<ProbeWebBridge> self,
                                                        std::string functionSource,
                                                        std::string argumentsJson) {
    assertMainThread("ProbeWebBridge.call");
    Executor& executor = *self->executor_;
    const auto deadline = executor.now() + self->timings_.evaluation;
    const std::string slot = callSlotName(self->nextCall_++);
    const auto installed = co_await answerBy(self, installScript(slot, functionSource), deadline);
    if (!installed || installed->outcome != WebScriptResult::Outcome::value ||
        installed->valueJson != "true") {
        co_return std::nullopt;
    }
    const auto left = deadline - executor.now();
    const WebScriptResult settled = co_await WebCanvasView::callAsyncFunction(
        self->view_, slot, std::move(argumentsJson), executor, left, self->timings_.poll);
    self->view_->evaluate(removeScript(slot), nullptr);
    if (settled.outcome != WebScriptResult::Outcome::value) {
        co_return std::nullopt;
    }
    co_return settled.valueJson;
}

} // namespace vorlane::platform
