#include "Vorlane/Background/CanvasBridge.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace vorlane {

namespace CanvasBridgeScript {

namespace {

std::string literal(const CanvasArgument& argument) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if (platform::plantedFault(canvasPushSplicedAsScriptFault)) {
                    return "'" + value + "'";
                }
                // Every character outside ASCII escaped, so line and paragraph separators and
                // anything else the page's parser might treat specially stay inside the string.
                return nlohmann::json(value).dump(-1, ' ', true,
                                                  nlohmann::json::error_handler_t::replace);
            } else if constexpr (std::is_same_v<T, double>) {
                return nlohmann::json(std::isfinite(value) ? value : 0.0).dump();
            } else if constexpr (std::is_same_v<T, bool>) {
                return value ? "true" : "false";
            } else {
                return "null";
            }
        },
        argument);
}

std::vector<CanvasArgument> colorArguments(CodableColor color) {
    return {color.red, color.green, color.blue, color.alpha};
}

std::vector<CanvasArgument> joined(std::vector<std::vector<CanvasArgument>> parts) {
    std::vector<CanvasArgument> all;
    for (auto& part : parts) {
        all.insert(all.end(), std::make_move_iterator(part.begin()),
                   std::make_move_iterator(part.end()));
    }
    return all;
}

} // namespace

std::string call(std::string_view function, const std::vector<CanvasArgument>& arguments) {
    std::string list;
    for (const auto& argument : arguments) {
        if (!list.empty()) {
            list += ",";
        }
        list += literal(argument);
    }
    const std::string name(function);
    return "(function(){try{if(typeof window." + name + "==='function'){window." + name + "(" +
           list + ");}return true;}catch(e){return false;}})()";
}

std::string flagRead(std::string_view global) {
    return "(function(){try{return window." + std::string(global) +
           "===true;}catch(e){return false;}})()";
}

std::string media(const std::string& url, const std::string& kind, MediaFill fill,
                  CodableColor floor) {
    return call("__vorlaneSetMedia", joined({{url, kind, toString(fill)}, colorArguments(floor)}));
}

std::string shader(CodableColor color1, CodableColor color2, double speedPercent,
                   CodableColor floor, const std::optional<std::string>& source) {
    const CanvasArgument sourceArgument =
        source ? CanvasArgument(*source) : CanvasArgument(nullptr);
    return call("__vorlaneSetShader", joined({colorArguments(color1),
                                              colorArguments(color2),
                                              {speedPercent},
                                              colorArguments(floor),
                                              {sourceArgument}}));
}

std::string shaderFailureRead() {
    return "(function(){try{var f=window.__vorlaneShaderFailed===true;return "
           "f&&window.__vorlaneShaderUnsupported===true?'unsupported':f;}catch(e){return "
           "false;}})()";
}
std::string pageFailureRead() {
    return flagRead("__vorlanePageFailed");
}

std::string playbackSpeed(double percent) {
    return call("__vorlaneSetPlaybackSpeed", {percent});
}

std::string solid(CodableColor color) {
    return call("__vorlaneSetSolid", colorArguments(color));
}

std::string concealment(bool concealed) {
    return call("__vorlaneSetConcealed", {concealed});
}

std::string pointer(double x, double y, bool overBar) {
    return call("__vorlaneSetPointer", {x, y, overBar});
}

} // namespace CanvasBridgeScript

MediaFill canvasMediaFill(const std::optional<std::string>& stored) {
    if (!stored) {
        return MediaFill::fill;
    }
    return parseMediaFill(*stored).value_or(MediaFill::fill);
}

double canvasSpeedPercent(const std::optional<std::string>& stored) {
    const auto value = stored ? platform::parseDouble(*stored) : std::nullopt;
    if (!value || !std::isfinite(*value)) {
        return 100;
    }
    return platform::clampToBand(*value, 0, 100);
}

CodableColor canvasColor(const std::optional<std::string>& stored, CodableColor fallback) {
    if (!stored) {
        return fallback;
    }
    return CodableColor::fromSettingsToken(*stored).value_or(fallback);
}

bool wantsPointerFeed(const std::optional<std::string>& stored, bool drawsBackgroundSurface) {
    return drawsBackgroundSurface && !(stored && *stored == "false");
}

std::string mediaCanvasURL(const std::string& hash) {
    return "vorlane-asset://media/" + hash;
}

struct CanvasBridge::Sequence {
    std::weak_ptr<CanvasBridge> bridge;
    std::weak_ptr<CanvasScriptPort> canvas;
    std::vector<Step> steps;
    std::size_t next = 0;
    platform::Executor* executor = nullptr;
};

std::shared_ptr<CanvasBridge> CanvasBridge::create(platform::Executor& executor) {
    return std::shared_ptr<CanvasBridge>(new CanvasBridge(executor));
}

CanvasBridge::CanvasBridge(platform::Executor& executor) : executor_(&executor) {}

void CanvasBridge::send(std::shared_ptr<Sequence> sequence) {
    if (sequence->next >= sequence->steps.size() || !sequence->bridge.lock()) {
        return;
    }
    const auto canvas = sequence->canvas.lock();
    if (!canvas) {
        return;
    }
    const std::size_t index = sequence->next;
    // Whichever comes first, the answer or the time-out, moves the sequence on; the other finds
    // it moved and does nothing.
    auto settle = [sequence, index](std::optional<std::string> answer) {
        if (sequence->next != index) {
            return;
        }
        sequence->next = index + 1;
        if (const auto bridge = sequence->bridge.lock()) {
            if (const auto& onAnswer = sequence->steps[index].answer) {
                onAnswer(*bridge, answer);
            }
        }
        send(sequence);
    };
    sequence->executor->schedule(answerTimeout, [settle] { settle(std::nullopt); });
    canvas->runJavaScript(sequence->steps[index].script,
                          [settle](std::optional<std::string> answer) { settle(answer); });
}

void CanvasBridge::updateMediaCanvas(std::weak_ptr<CanvasScriptPort> canvas,
                                     MediaCanvasValues values) {
    platform::assertMainThread("CanvasBridge.updateMediaCanvas");
    auto sequence = std::make_shared<Sequence>();
    sequence->bridge = weak_from_this();
    sequence->canvas = std::move(canvas);
    sequence->executor = executor_;
    sequence->steps = {
        {CanvasBridgeScript::media(values.url, values.kind, values.fill, values.floor), {}},
        {CanvasBridgeScript::shader(values.color1, values.color2, values.speedPercent, values.floor,
                                    values.source),
         {}},
        {CanvasBridgeScript::shaderFailureRead(),
         [](CanvasBridge& bridge, const std::optional<std::string>& answer) {
             const bool unsupported =
                 answer && *answer == CanvasBridgeScript::shaderUnsupportedAnswer;
             bridge.noteShaderCompileFailed(unsupported || (answer && *answer == "true"),
                                            unsupported);
         }},
        {CanvasBridgeScript::pageFailureRead(),
         [](CanvasBridge& bridge, const std::optional<std::string>& answer) {
             bridge.notePageDrawFailed(answer && *answer == "true");
         }},
        {CanvasBridgeScript::playbackSpeed(values.speedPercent), {}},
    };
    send(std::move(sequence));
}

void CanvasBridge::updateSolidCanvas(std::weak_ptr<CanvasScriptPort> canvas, CodableColor color) {
    platform::assertMainThread("CanvasBridge.updateSolidCanvas");
    if (const auto page = canvas.lock()) {
        page->runJavaScript(CanvasBridgeScript::solid(color), [](std::optional<std::string>) {});
    }
}

void CanvasBridge::setCanvasConcealed(std::weak_ptr<CanvasScriptPort> installedCanvas,
                                      bool concealed) {
    platform::assertMainThread("CanvasBridge.setCanvasConcealed");
    if (const auto page = installedCanvas.lock()) {
        page->runJavaScript(CanvasBridgeScript::concealment(concealed),
                            [](std::optional<std::string>) {});
    }
}

void CanvasBridge::pushPointer(std::weak_ptr<CanvasScriptPort> installedCanvas, bool wantsFeed,
                               double x, double y, bool overBar) {
    platform::assertMainThread("CanvasBridge.pushPointer");
    if (!wantsFeed) {
        return;
    }
    if (const auto page = installedCanvas.lock()) {
        page->runJavaScript(CanvasBridgeScript::pointer(x, y, overBar),
                            [](std::optional<std::string>) {});
    }
}

void CanvasBridge::noteShaderCompileFailed(bool failed, bool unsupported) {
    unsupported = failed && unsupported;
    if (failed == shaderCompileFailed_ && unsupported == shaderUnsupported_) {
        return;
    }
    shaderCompileFailed_ = failed;
    shaderUnsupported_ = unsupported;
    if (onFailureChange) {
        onFailureChange();
    }
}

void CanvasBridge::notePageDrawFailed(bool failed) {
    if (failed == pageDrawFailed_) {
        return;
    }
    pageDrawFailed_ = failed;
    if (onFailureChange) {
        onFailureChange();
    }
}

} // namespace vorlane
