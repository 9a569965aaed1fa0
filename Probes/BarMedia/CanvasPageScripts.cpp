// The canvas page's read-backs: the script texts, the parsing of their answers and the bounded
// waits around them.
#include "Probes/BarMedia/CanvasPageScripts.h"

#include "Platform/Web/WebCanvasView.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Support/ProbeWebBridge.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

class BridgedCanvasPage final : public CanvasPage {
public:
    BridgedCanvasPage(std::shared_ptr<platform::ProbeWebBridge> bridge,
                      std::weak_ptr<platform::WebCanvasView> view, platform::Executor& executor)
        : bridge_(std::move(bridge)), view_(std::move(view)), executor_(&executor) {}

    platform::Task<std::optional<std::string>> evaluate(std::string expression) override {
        return bridge_->evaluate(std::move(expression));
    }
    platform::Task<std::optional<std::string>> call(std::string functionSource,
                                                    std::string argumentsJson) override {
        return bridge_->call(std::move(functionSource), std::move(argumentsJson));
    }
    bool isLoading() const override { return bridge_->isLoading(); }
    platform::Executor& executor() const override { return *executor_; }
    std::optional<std::uint64_t> framesPainted() const override {
        if (const auto view = view_.lock()) {
            return view->framesPainted();
        }
        return std::nullopt;
    }

private:
    std::shared_ptr<platform::ProbeWebBridge> bridge_;
    std::weak_ptr<platform::WebCanvasView> view_;
    platform::Executor* executor_;
};

// The page of a canvas the bar wore, questioned through the inspection as the probe web bridge
// questions a page: every evaluation and call waits at most its answer wait, asking every 25 ms.
class WornCanvasPageQuestions final : public CanvasPage {
public:
    WornCanvasPageQuestions(inspection::WornCanvasPage page, platform::Executor& executor,
                            platform::Duration answerWait)
        : page_(std::move(page)), executor_(&executor), answerWait_(answerWait) {}

    platform::Task<std::optional<std::string>> evaluate(std::string expression) override {
        return evaluateIn(page_, *executor_, answerWait_, std::move(expression));
    }
    platform::Task<std::optional<std::string>> call(std::string functionSource,
                                                    std::string argumentsJson) override {
        return callIn(page_, *executor_, answerWait_, callSlotName(nextCall_++),
                      std::move(functionSource), std::move(argumentsJson));
    }
    bool isLoading() const override {
        const auto state = inspection::canvasPageState(page_);
        return state && state->loading;
    }
    platform::Executor& executor() const override { return *executor_; }
    std::optional<std::uint64_t> framesPainted() const override {
        const auto state = inspection::canvasPageState(page_);
        return state ? std::optional(state->framesPainted) : std::nullopt;
    }

private:
    static constexpr platform::Duration answerPoll = std::chrono::milliseconds(25);

    // The window slot a call's function is kept under while it runs: not enumerable, so the
    // page's own code walking the window does not meet it.
    static std::string callSlotName(std::uint64_t id) {
        return "__vorlaneProbeCall" + std::to_string(id);
    }

    // The answer to one evaluation, waited for until `deadline`; none when none came by then or
    // the expression threw. A late answer lands in the shared slot and is dropped.
    static platform::Task<std::optional<std::optional<std::string>>>
    answerBy(inspection::WornCanvasPage page, platform::Executor& executor, std::string expression,
             platform::MonotonicInstant deadline) {
        auto answer = std::make_shared<std::optional<std::optional<std::string>>>();
        inspection::evaluateInCanvasPage(
            page, std::move(expression),
            [answer](std::optional<std::string> valueJson) { *answer = std::move(valueJson); });
        while (!*answer && executor.now() < deadline) {
            co_await platform::sleepFor(executor, answerPoll);
        }
        co_return *answer;
    }

    static platform::Task<std::optional<std::string>> evaluateIn(inspection::WornCanvasPage page,
                                                                 platform::Executor& executor,
                                                                 platform::Duration answerWait,
                                                                 std::string expression) {
        const auto answer = co_await answerBy(std::move(page), executor, std::move(expression),
                                              executor.now() + answerWait);
        co_return answer ? *answer : std::nullopt;
    }

    static platform::Task<std::optional<std::string>>
    callIn(inspection::WornCanvasPage page, platform::Executor& executor,
           platform::Duration answerWait, std::string slot, std::string functionSource,
           std::string argumentsJson) {
        const auto deadline = executor.now() + answerWait;
        const auto installed = co_await answerBy(
            page, executor,
            "(Object.defineProperty(window," + nlohmann::json(slot).dump() + ",{value:(" +
                functionSource + "),configurable:true,enumerable:false}),true)",
            deadline);
        if (!installed || *installed != std::optional<std::string>("true")) {
            co_return std::nullopt;
        }
        const auto settled = co_await inspection::callInCanvasPage(
            page, slot, std::move(argumentsJson), executor, deadline - executor.now(), answerPoll);
        inspection::evaluateInCanvasPage(
            page, "(delete window[" + nlohmann::json(slot).dump() + "])", nullptr);
        co_return settled;
    }

    inspection::WornCanvasPage page_;
    platform::Executor* executor_;
    platform::Duration answerWait_;
    std::uint64_t nextCall_ = 1;
};

std::string jsonText(std::string_view text) {
    return nlohmann::json(std::string(text)).dump();
}

// The frame's document, or null when the frame is missing or its document cannot be read.
std::string frameDocumentPrelude() {
    return "var frame=document.getElementById(" + jsonText(mediaFrameID) +
           ");var doc=null;if(frame){try{doc=frame.contentDocument;}catch(e){doc=null;}}";
}

} // namespace

std::optional<double> pageAnswerNumber(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return std::nullopt;
    }
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::shared_ptr<CanvasPage> bridgedCanvasPage(std::shared_ptr<platform::WebCanvasView> view,
                                              platform::Executor& executor) {
    std::weak_ptr<platform::WebCanvasView> watched = view;
    auto bridge = platform::ProbeWebBridge::over(std::move(view), executor);
    if (!bridge) {
        return nullptr;
    }
    return std::make_shared<BridgedCanvasPage>(std::move(bridge), std::move(watched), executor);
}

std::shared_ptr<CanvasPage> wornCanvasPageOf(inspection::WornCanvasPage page,
                                             platform::Executor& executor,
                                             platform::Duration answerWait) {
    if (!page) {
        return nullptr;
    }
    return std::make_shared<WornCanvasPageQuestions>(std::move(page), executor, answerWait);
}

std::shared_ptr<CanvasPage> installedCanvasPage(const BarController& controller,
                                                platform::Executor& executor) {
    return wornCanvasPageOf(inspection::wornCanvasPage(controller), executor);
}

std::string framedSourceInstallScript() {
    return "(function(){window.__probeFramedSource=function(){" + frameDocumentPrelude() +
           "if(!doc){return null;}"
           "var shown=function(element){if(!element){return false;}"
           "try{var view=doc.defaultView;if(view&&view.getComputedStyle){"
           "return view.getComputedStyle(element).display!=='none';}}catch(e){}"
           "return element.style.display!=='none';};"
           "var video=doc.getElementById(" +
           jsonText(wrappedVideoID) +
           ");if(shown(video)&&video.videoWidth>0){return video;}"
           "var image=doc.getElementById(" +
           jsonText(wrappedImageID) +
           ");if(shown(image)&&image.naturalWidth>0){return image;}"
           "return null;};return 'installed';})()";
}

std::string pageGridScript() {
    return "(function(){"
           "var width=Math.max(1,Math.round(window.innerWidth));"
           "var height=Math.max(1,Math.round(window.innerHeight));"
           "var canvas=document.createElement('canvas');canvas.width=width;canvas.height=height;"
           "var context=canvas.getContext('2d');if(!context){return null;}"
           "context.fillStyle=window.getComputedStyle(document.body).backgroundColor;"
           "context.fillRect(0,0,width,height);"
           "var frame=document.getElementById(" +
           jsonText(mediaFrameID) +
           ");"
           "var source=window.__probeFramedSource?window.__probeFramedSource():null;"
           "if(source&&frame){var box=frame.getBoundingClientRect();"
           "context.drawImage(source,box.left,box.top,box.width,box.height);}"
           "var samples=[];"
           "for(var row=0;row<3;row++){for(var column=0;column<3;column++){"
           "var x=Math.min(width-1,Math.max(0,Math.floor((column+0.5)/3*width)));"
           "var y=Math.min(height-1,Math.max(0,Math.floor((row+0.5)/3*height)));"
           "var data=context.getImageData(x,y,1,1).data;"
           "samples.push([data[0],data[1],data[2],data[3]]);}}"
           "return samples;})()";
}

std::string canvasTaintScript() {
    return "(function(){"
           "var canvas=document.createElement('canvas');canvas.width=8;canvas.height=8;"
           "var context=canvas.getContext('2d');if(!context){return 'no context';}"
           "var source=window.__probeFramedSource?window.__probeFramedSource():null;"
           "try{if(source){context.drawImage(source,0,0,8,8);}"
           "context.getImageData(0,0,1,1);return null;}"
           "catch(e){return String(e&&e.name)+': '+String(e&&e.message);}})()";
}

bool isPlainPropertyName(std::string_view name) {
    const auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (name.empty() || !letter(name.front())) {
        return false;
    }
    for (const char c : name.substr(1)) {
        if (!letter(c) && !(c >= '0' && c <= '9')) {
            return false;
        }
    }
    return true;
}

std::string wrappedVideoPropertyScript(std::string_view name) {
    const std::string access =
        isPlainPropertyName(name) ? "." + std::string(name) : "[" + jsonText(name) + "]";
    return "(function(){" + frameDocumentPrelude() +
           "if(!doc){return null;}var video=doc.getElementById(" + jsonText(wrappedVideoID) +
           ");if(!video){return null;}return video" + access + ";})()";
}

std::optional<PageGrid> parsePageGrid(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return std::nullopt;
    }
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    if (!value.is_array()) {
        return std::nullopt;
    }
    PageGrid grid;
    for (const auto& sample : value) {
        if (!sample.is_array()) {
            return std::nullopt;
        }
        std::vector<int> channels;
        for (const auto& channel : sample) {
            if (!channel.is_number()) {
                return std::nullopt;
            }
            const double number = channel.get<double>();
            if (!std::isfinite(number) ||
                std::abs(number) > double(std::numeric_limits<int>::max())) {
                return std::nullopt;
            }
            channels.push_back(int(number));
        }
        grid.push_back(std::move(channels));
    }
    return grid;
}

platform::Task<std::optional<std::string>>
readWrappedVideoProperty(std::string name, std::shared_ptr<CanvasPage> page) {
    const auto answer = co_await page->evaluate(wrappedVideoPropertyScript(name));
    if (!answer || *answer == "null") {
        co_return std::nullopt;
    }
    co_return answer;
}

platform::Task<std::optional<double>>
readWrappedVideoCurrentTime(std::shared_ptr<CanvasPage> page) {
    const auto answer = co_await readWrappedVideoProperty("currentTime", page);
    co_return pageAnswerNumber(answer);
}

platform::Task<std::optional<PageGrid>> readPageGrid(std::shared_ptr<CanvasPage> page) {
    // A failed install leaves the grid to show the floor alone.
    (void)co_await page->evaluate(framedSourceInstallScript());
    const auto answer = co_await page->evaluate(pageGridScript());
    co_return parsePageGrid(answer);
}

platform::Task<std::optional<std::string>> readCanvasTaint(std::shared_ptr<CanvasPage> page) {
    (void)co_await page->evaluate(framedSourceInstallScript());
    const auto answer = co_await page->evaluate(canvasTaintScript());
    if (!answer) {
        co_return std::nullopt;
    }
    const auto value = nlohmann::json::parse(*answer, nullptr, false);
    if (!value.is_string()) {
        co_return std::nullopt;
    }
    co_return value.get<std::string>();
}

platform::Task<void> pushTaintLegMedia(std::string pathComponent, std::string kind,
                                       std::shared_ptr<CanvasPage> page) {
    const nlohmann::json arguments = {
        std::string(taintLegURLPrefix) + pathComponent, kind, "fill", 0.0, 0.0, 0.0, 1.0};
    (void)co_await page->call("function(url,kind,fill,r,g,b,a){"
                              "window.__vorlaneSetMedia(url,kind,fill,r,g,b,a);return true;}",
                              arguments.dump());
}

platform::Task<std::optional<double>>
measureVideoAdvance(std::shared_ptr<CanvasPage> page, platform::Duration window, double percent) {
    const nlohmann::json arguments = {std::isfinite(percent) ? percent : 0.0};
    (void)co_await page->call("function(percent){if(window.__vorlaneSetPlaybackSpeed){"
                              "window.__vorlaneSetPlaybackSpeed(percent);}return true;}",
                              arguments.dump());
    co_await probePause(page->executor(), 300ms);
    const auto first = co_await readWrappedVideoCurrentTime(page);
    if (!first) {
        co_return std::nullopt;
    }
    co_await probePause(page->executor(), window);
    const auto second = co_await readWrappedVideoCurrentTime(page);
    if (!second) {
        co_return std::nullopt;
    }
    co_return *second - *first;
}

platform::Task<std::int64_t> watchdogFramesInWindow(std::shared_ptr<CanvasPage> page,
                                                    platform::Duration window) {
    (void)co_await page->evaluate(std::string(watchdogReadScript));
    co_await probePause(page->executor(), window);
    const auto read = co_await page->evaluate(std::string(watchdogReadScript));
    const auto answer = pageAnswerNumber(read);
    if (!answer) {
        co_return -1;
    }
    co_return std::int64_t(*answer);
}

platform::Task<bool> waitForCanvasPageLoad(std::shared_ptr<CanvasPage> page,
                                           platform::Duration timeout) {
    auto& executor = page->executor();
    std::function<bool()> loading = [page] { return page->isLoading(); };
    co_return co_await waitWhileLoading(executor, std::move(loading), timeout);
}

platform::Task<bool> waitForPageGridChange(std::optional<PageGrid> baseline,
                                           std::shared_ptr<CanvasPage> page) {
    co_return co_await pollPageGridChange(std::move(baseline), page, gridWaitWindow);
}

platform::Task<GridStillness> pageGridHoldsStill(std::optional<PageGrid> baseline,
                                                 std::shared_ptr<CanvasPage> page) {
    auto& executor = page->executor();
    const auto deadline = executor.now() + gridWaitWindow;
    bool everyReadReadable = baseline.has_value();
    do {
        co_await probePause(executor, gridReadPause);
        const auto grid = co_await readPageGrid(page);
        if (!grid) {
            everyReadReadable = false;
        } else if (baseline && !intArrayArrayEqual(*grid, *baseline)) {
            co_return GridStillness::changed;
        }
    } while (executor.now() < deadline);
    co_return everyReadReadable ? GridStillness::heldStill : GridStillness::unreadable;
}

platform::Task<bool> pollPageGridChange(std::optional<PageGrid> baseline,
                                        std::shared_ptr<CanvasPage> page,
                                        platform::Duration timeout) {
    auto& executor = page->executor();
    const auto deadline = executor.now() + timeout;
    do {
        co_await probePause(executor, gridReadPause);
        const auto grid = co_await readPageGrid(page);
        if (grid && baseline && !intArrayArrayEqual(*grid, *baseline)) {
            co_return true;
        }
    } while (executor.now() < deadline);
    co_return false;
}

bool pageGridVaries(const PageGrid& grid) {
    return std::set<std::vector<int>>(grid.begin(), grid.end()).size() >= 2;
}

platform::Task<bool> awaitCanvasReadbackVaries(std::shared_ptr<CanvasPage> page) {
    auto& executor = page->executor();
    const auto deadline = executor.now() + std::chrono::seconds(20);
    for (;;) {
        const auto grid = co_await readPageGrid(page);
        if (grid && pageGridVaries(*grid)) {
            co_return true;
        }
        co_await probePause(executor, gridReadPause);
        if (executor.now() >= deadline) {
            co_return false;
        }
    }
}

} // namespace vorlane::probes
