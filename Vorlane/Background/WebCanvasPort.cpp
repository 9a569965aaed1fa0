// Canvases on the sealed web view: the asset scheme answered from the store's files, script
// calls answered through the view, pictures shown by the UI kit's canvas view.
#include "Vorlane/Background/WebCanvasPort.h"

#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Startup/StartupPages.h"
#include "Platform/UI/CanvasHostView.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "Platform/Web/WebEngine.h"
#include "Vorlane/Background/AssetSchemeAnswer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <utility>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

// How long a read of the page may take before it counts as failed, and how often its answer
// is looked for meanwhile.
constexpr auto readTimeout = 1000ms;
constexpr auto readPeriod = 10ms;

class WebHostedCanvas final : public HostedCanvas, public CanvasScriptPort {
public:
    WebHostedCanvas(platform::CanvasWebView web, platform::Executor& executor,
                    const std::shared_ptr<CanvasEngineRest>& rest)
        : shown_(rest->canvasShown()), web_(std::move(web)), executor_(&executor),
          painted_(web_.view->observeFrames(
              [weak = std::weak_ptr<CanvasEngineRest>(rest)](const platform::Image&) {
                  if (const auto rest = weak.lock()) {
                      rest->canvasPainted();
                  }
              })) {}
    ~WebHostedCanvas() override {
        if (painted_) {
            painted_->dispose();
        }
    }

    const std::shared_ptr<platform::WebCanvasView>& view() const { return web_.view; }

    bool isLoading() const override { return web_.view->isLoading(); }

    platform::Task<std::optional<double>> readNumber(std::string functionBody) override {
        return read(web_.view, "(function(){" + functionBody + "})()", executor_);
    }

    void runJavaScript(const std::string& script,
                       std::function<void(std::optional<std::string>)> done) override {
        web_.view->evaluate(script, [done = std::move(done)](platform::WebScriptResult result) {
            if (result.outcome == platform::WebScriptResult::Outcome::value) {
                done(std::move(result.valueJson));
            } else {
                done(std::nullopt);
            }
        });
    }

private:
    static platform::Task<std::optional<double>> read(std::weak_ptr<platform::WebCanvasView> weak,
                                                      std::string expression,
                                                      platform::Executor* executor) {
        auto answer = std::make_shared<std::optional<platform::WebScriptResult>>();
        if (const auto view = weak.lock()) {
            view->evaluate(std::move(expression), [answer](platform::WebScriptResult result) {
                *answer = std::move(result);
            });
        } else {
            co_return std::nullopt;
        }
        const auto deadline = executor->now() + readTimeout;
        while (!*answer && executor->now() < deadline && !weak.expired()) {
            co_await platform::sleepFor(*executor, readPeriod);
        }
        if (!*answer || (*answer)->outcome != platform::WebScriptResult::Outcome::value) {
            co_return std::nullopt;
        }
        const auto value = nlohmann::json::parse((*answer)->valueJson, nullptr, false);
        if (!value.is_number()) {
            co_return std::nullopt;
        }
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            co_return std::nullopt;
        }
        co_return number;
    }

    // Dropped after the view: the quiet time starts once its page and renderer have gone.
    std::shared_ptr<void> shown_;
    platform::CanvasWebView web_;
    platform::Executor* executor_;
    std::shared_ptr<platform::Disposable> painted_;
};

// One for the process, shared by every port (one per screen's bar): the engine and its memory
// are the process's, so no release may run while any bar shows a canvas.
std::shared_ptr<CanvasEngineRest> processEngineRest(platform::Executor& executor) {
    static std::weak_ptr<CanvasEngineRest> shared;
    if (auto rest = shared.lock()) {
        return rest;
    }
    // The page's processes are asked first (they answer a signal, so perhaps after the bar's own
    // hand-back): a page neither maps any longer may then leave memory whole.
    auto rest = CanvasEngineRest::make(
        executor, {
                      .handBackIdlePages =
                          [] {
                              (void)platform::askEngineProcessesToHandBackPages();
                              (void)platform::pageOutIdlePages();
                          },
                      .releaseIdleMemory =
                          [] {
                              (void)platform::pageOutIdlePages();
                              (void)platform::trimFreeHeap();
                          },
                  });
    shared = rest;
    return rest;
}

} // namespace

WebCanvasPort::WebCanvasPort(std::filesystem::path storeDirectory,
                             std::shared_ptr<AssetMeasurements> measurements,
                             platform::Executor& executor)
    : storeDirectory_(std::move(storeDirectory)), measurements_(std::move(measurements)),
      executor_(&executor), rest_(processEngineRest(executor)) {}

std::shared_ptr<HostedCanvas> WebCanvasPort::makeCanvas(const CanvasRequest& request) {
    platform::assertMainThread("WebCanvasPort.makeCanvas");
    if (!platform::isWebEnginePrepared()) {
        return nullptr;
    }
    // Measured ahead, so the first request of a file rarely has to measure it itself.
    if (measurements_) {
        for (const auto& hash : request.permittedHashes) {
            (void)measurements_->measurement(hash);
        }
    }
    auto answer = assetSchemeAnswer(storeDirectory_, request.permittedHashes, measurements_);
    auto web = platform::CanvasWebViewFactory::makeWebView(
        std::move(answer), CanvasUserScript::source(), CanvasContentRuleList::encoded());
    if (!web.view) {
        return nullptr;
    }
    web.view->loadHtml(request.htmlDocument, request.baseURL);
    return std::make_shared<WebHostedCanvas>(std::move(web), *executor_, rest_);
}

std::shared_ptr<platform::View>
WebCanvasPort::hostedView(const std::shared_ptr<HostedSurfaceContent>& content) {
    const auto canvas = std::dynamic_pointer_cast<WebHostedCanvas>(content);
    if (!canvas) {
        return nullptr;
    }
    auto view = std::make_shared<platform::CanvasHostView>();
    view->setSource(canvas->view());
    return view;
}

std::shared_ptr<platform::WebCanvasView>
WebCanvasPort::shownWebView(const std::shared_ptr<platform::View>& hostedView) {
    const auto host = std::dynamic_pointer_cast<platform::CanvasHostView>(hostedView);
    return std::dynamic_pointer_cast<platform::WebCanvasView>(host ? host->source() : nullptr);
}

HostedSurfaceViews WebCanvasPort::hostedViews() {
    return [](const std::shared_ptr<HostedSurfaceContent>& content) { return hostedView(content); };
}

} // namespace vorlane
