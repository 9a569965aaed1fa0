// The shader canvas WebGL probe: its judgements, its page scripts and its run.
#include "Probes/CanvasContainment/ShaderCanvasWebGLProbe.h"

#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Support/ProbeWebBridge.h"
#include "Vorlane/Background/AssetSchemeAnswer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Past this the run ends failed, naming the leg it was in: every wait is bounded, but a page
// can hold the engine in a call that never returns.
constexpr platform::Duration shaderCanvasWebGLDeadline = std::chrono::seconds(90);
// How long each page gets after its load, and after a push, before it is read.
constexpr platform::Duration webGLPageSettle = 400ms;
// Within how many units of the floor red the forced failure's corner must read.
constexpr double floorRedTolerance = 2.0;
// How far apart two samples must be on one channel for the shader to count as drawing.
constexpr double sampleDifference = 2.0;
// How much brighter the pointer's point must read than the far one.
constexpr double glowMargin = 30.0;
// Below this on every colour channel a sample reads black.
constexpr double blackCeiling = 10.0;

nlohmann::json parsedAnswer(const std::optional<std::string>& json) {
    if (!json) {
        return nlohmann::json();
    }
    return nlohmann::json::parse(*json, nullptr, false);
}

std::optional<std::vector<double>> numberListOf(const nlohmann::json& value) {
    if (!value.is_array()) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    for (const auto& entry : value) {
        if (!entry.is_number()) {
            return std::nullopt;
        }
        numbers.push_back(entry.get<double>());
    }
    return numbers;
}

std::optional<std::string> textEntry(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

nlohmann::json entryOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return nlohmann::json();
    }
    const auto found = object.find(key);
    return found == object.end() ? nlohmann::json() : *found;
}

double colourSum(const std::vector<double>& sample) {
    return sample[0] + sample[1] + sample[2];
}

} // namespace

std::optional<std::vector<double>> shaderNumberListOf(const std::optional<std::string>& json) {
    return numberListOf(parsedAnswer(json));
}

std::string shaderNumberList(const std::vector<double>& values) {
    std::vector<std::string> texts;
    for (const double value : values) {
        texts.push_back(platform::formatDouble(value));
    }
    return "[" + joinedTexts(texts, ", ") + "]";
}

std::string optionalShaderNumberList(const std::optional<std::vector<double>>& values) {
    return values ? "Optional(" + shaderNumberList(*values) + ")" : std::string("nil");
}

ShaderCriterionResult judgeShaderPageLoaded(const std::optional<std::string>& answerJson) {
    const auto answer = parsedAnswer(answerJson);
    return {answer.is_boolean() && answer.get<bool>(), {}};
}

ShaderContextReading parseShaderContextReading(const std::optional<std::string>& answerJson) {
    const auto answer = parsedAnswer(answerJson);
    ShaderContextReading reading;
    reading.version = textEntry(answer, "version");
    reading.diag = textEntry(answer, "diag");
    reading.sample1 = numberListOf(entryOf(answer, "sample1")).value_or(std::vector<double>{});
    reading.sample2 = numberListOf(entryOf(answer, "sample2")).value_or(std::vector<double>{});
    return reading;
}

ShaderCriterionResult judgeWebGLContext(const ShaderContextReading& reading) {
    const bool obtained = reading.version && *reading.version != "none";
    return {obtained, "version=" + reading.version.value_or("none") +
                          " diag=" + reading.diag.value_or("none")};
}

ShaderCriterionResult judgeShaderSamples(const ShaderContextReading& reading) {
    bool differ = false;
    for (std::size_t channel = 0;
         channel < reading.sample1.size() && channel < reading.sample2.size(); ++channel) {
        if (std::abs(reading.sample1[channel] - reading.sample2[channel]) > sampleDifference) {
            differ = true;
            break;
        }
    }
    return {differ, "sample1=" + shaderNumberList(reading.sample1) +
                        " sample2=" + shaderNumberList(reading.sample2)};
}

std::string readbackFact(const std::optional<std::string>& answerJson) {
    const auto answer = parsedAnswer(answerJson);
    const auto works = entryOf(answer, "works");
    if (works.is_boolean() && works.get<bool>()) {
        return "works, no taint observed";
    }
    return "does not work: " + textEntry(answer, "error").value_or("");
}

ShaderCriterionResult judgeFloorFallback(const std::optional<std::string>& answerJson) {
    const auto answer = parsedAnswer(answerJson);
    const auto uniform = entryOf(answer, "uniform");
    const auto sample = numberListOf(entryOf(answer, "sample"));
    const bool passed = uniform.is_boolean() && uniform.get<bool>() && sample &&
                        sample->size() == 4 &&
                        std::abs((*sample)[0] - shaderFloorRed) <= floorRedTolerance;
    return {passed, "sample=" + shaderNumberList(sample.value_or(std::vector<double>{}))};
}

ShaderCriterionResult judgePointerGlow(const std::optional<std::vector<double>>& nearReading,
                                       const std::optional<std::vector<double>>& farReading) {
    if (nearReading && farReading && nearReading->size() == 4 && farReading->size() == 4) {
        return {colourSum(*nearReading) > colourSum(*farReading) + glowMargin,
                "near=" + shaderNumberList(*nearReading) + " far=" + shaderNumberList(*farReading)};
    }
    return {false, "unmeasured=true near=" + optionalShaderNumberList(nearReading) +
                       " far=" + optionalShaderNumberList(farReading)};
}

ShaderCriterionResult judgeNoStrayGlow(const std::optional<std::vector<double>>& reading) {
    if (reading && reading->size() == 4) {
        const auto& sample = *reading;
        return {sample[0] < blackCeiling && sample[1] < blackCeiling && sample[2] < blackCeiling,
                "sample=" + shaderNumberList(sample)};
    }
    return {false, "unmeasured=true sample=" + optionalShaderNumberList(reading)};
}

void ShaderProbeTally::record(std::string_view name, std::string_view word,
                              std::string_view detail) {
    std::string text = std::string(name) + "=" + std::string(word);
    if (!detail.empty()) {
        text += " (" + std::string(detail) + ")";
    }
    tally_.push_back(std::move(text));
}

void ShaderProbeTally::criterion(std::string_view name, const ShaderCriterionResult& result) {
    report_->criterion(name, result.passed, result.detail);
    record(name, result.passed ? "true" : "false", result.detail);
    if (!result.passed) {
        failures_.emplace_back(name);
    }
}

void ShaderProbeTally::fact(std::string_view name, std::string_view detail) {
    report_->skipped(name, detail);
    record(name, "skip", detail);
}

std::optional<std::string> ShaderProbeTally::failureSummary() const {
    if (failures_.empty()) {
        return std::nullopt;
    }
    return "PROBE " + std::string(shaderCanvasWebGLTag) +
           " FAILURES: " + joinedTexts(failures_, ", ");
}

std::pair<std::string, int> ShaderProbeTally::verdict() const {
    const std::string tallyText = " [" + joinedTexts(tally_, " | ") + "]";
    if (!failures_.empty()) {
        return {"FAIL " + std::string(shaderCanvasWebGLTag) +
                    " failed: " + joinedTexts(failures_, ", ") + tallyText,
                1};
    }
    return {"OK " + std::string(shaderCanvasWebGLTag) + " webgl_version=" + version + tallyText, 0};
}

// ---- The page scripts ----

namespace {

nlohmann::json floorArguments() {
    return {{"floorR", 0.12}, {"floorG", 0.12}, {"floorB", 0.12}, {"floorA", 1}};
}

// The thirteen arguments of the page's setter, read from the named arguments `a`.
constexpr const char* setShaderCall =
    "window.__vorlaneSetShader(a.r1,a.g1,a.b1,a.a1,a.r2,a.g2,a.b2,a.a2,a.speed,"
    "a.floorR,a.floorG,a.floorB,a.floorA);";

} // namespace

std::string shaderDrawArguments() {
    nlohmann::json arguments = {{"r1", 0}, {"g1", 0}, {"b1", 0}, {"a1", 1},   {"r2", 1},
                                {"g2", 1}, {"b2", 1}, {"a2", 1}, {"speed", 0}};
    arguments.update(floorArguments());
    return arguments.dump();
}

std::string shaderPointerArguments(std::optional<double> pointerX, std::optional<double> pointerY) {
    nlohmann::json arguments = {{"r1", 0},        {"g1", 0},       {"b1", 0}, {"a1", 1},
                                {"r2", 0},        {"g2", 0},       {"b2", 0}, {"a2", 1},
                                {"sampleX", 100}, {"sampleY", 170}};
    arguments.update(floorArguments());
    arguments["pointerX"] = pointerX ? nlohmann::json(*pointerX) : nlohmann::json(nullptr);
    arguments["pointerY"] = pointerY ? nlohmann::json(*pointerY) : nlohmann::json(nullptr);
    return arguments.dump();
}

std::string shaderContextScript() {
    // The two points lie off the diagonal from (0.1, 0.1) to (0.9, 0.9): with the shader's
    // phase of (3u + 2v) x 2 pi the ends of that diagonal are whole cycles apart and would read
    // alike even while the shader draws.
    return std::string("function(a){") + setShaderCall +
           "var c=document.getElementById('vorlane-shader');"
           "if(!c){return {version:'none',diag:'no canvas'};}"
           "var diag='hasWebGLRenderingContext='+(typeof WebGLRenderingContext)+"
           "' hasWebGL2RenderingContext='+(typeof WebGL2RenderingContext);"
           "var gl=null;"
           "try{gl=c.getContext('webgl2');diag+=' webgl2='+(gl?'ok':'null');}"
           "catch(e){diag+=' webgl2err='+String(e);}"
           "if(!gl){try{gl=c.getContext('webgl');diag+=' webgl='+(gl?'ok':'null');}"
           "catch(e){diag+=' webglerr='+String(e);}}"
           "if(!gl){try{gl=c.getContext('experimental-webgl');"
           "diag+=' experimental='+(gl?'ok':'null');}"
           "catch(e){diag+=' experimentalerr='+String(e);}}"
           "if(!gl){return {version:'none',diag:diag};}"
           "var version=(typeof WebGL2RenderingContext!=='undefined'&&"
           "gl instanceof WebGL2RenderingContext)?'webgl2':'webgl1';"
           "var w=gl.drawingBufferWidth,h=gl.drawingBufferHeight;"
           "var read=function(x,y){var p=new Uint8Array(4);"
           "gl.readPixels(x,y,1,1,gl.RGBA,gl.UNSIGNED_BYTE,p);return [p[0],p[1],p[2],p[3]];};"
           "var s1=read(Math.floor(0.05*w),Math.floor(0.5*h));"
           "var s2=read(Math.floor(0.95*w),Math.floor(0.5*h));"
           "diag+=' innerW='+window.innerWidth+' innerH='+window.innerHeight+' bufW='+w+"
           "' bufH='+h+' canvasW='+c.width+' canvasH='+c.height;"
           "return {version:version,sample1:s1,sample2:s2,diag:diag};}";
}

std::string shaderReadbackScript() {
    return "function(){var c=document.getElementById('vorlane-shader');"
           "if(!c){return {works:false,error:'no shader canvas'};}"
           "try{var t=document.createElement('canvas');t.width=c.width;t.height=c.height;"
           "var x=t.getContext('2d');x.drawImage(c,0,0);x.getImageData(0,0,1,1);"
           "return {works:true};}"
           "catch(e){return {works:false,error:(e&&e.name)?String(e.name):String(e)};}}";
}

std::string shaderSetterScript() {
    return std::string("function(a){") + setShaderCall + "return true;}";
}

std::string shaderCornersScript() {
    return "function(){var c=document.getElementById('vorlane-shader');"
           "if(!c){return {uniform:false};}"
           "var x=c.getContext('2d');if(!x){return {uniform:false};}"
           "var w=c.width,h=c.height;"
           "var at=function(px,py){var d=x.getImageData(px,py,1,1).data;"
           "return [d[0],d[1],d[2],d[3]];};"
           "var corners=[at(0,0),at(w-1,0),at(0,h-1),at(w-1,h-1)];var f=corners[0];"
           "var uniform=corners.every(function(k){return Math.abs(k[0]-f[0])<=1&&"
           "Math.abs(k[1]-f[1])<=1&&Math.abs(k[2]-f[2])<=1;});"
           "return {uniform:uniform,sample:f};}";
}

std::string shaderPointerScript() {
    return "function(a){var c=document.getElementById('vorlane-shader');if(!c){return null;}"
           "if(a.pointerX!==null){window.__vorlaneSetPointer(a.pointerX,a.pointerY,false);}"
           "window.__vorlaneSetShader(a.r1,a.g1,a.b1,a.a1,a.r2,a.g2,a.b2,a.a2,0,"
           "a.floorR,a.floorG,a.floorB,a.floorA);"
           "var gl=c.getContext('webgl2')||c.getContext('webgl');if(!gl){return null;}"
           "var p=new Uint8Array(4);"
           "gl.readPixels(a.sampleX,a.sampleY,1,1,gl.RGBA,gl.UNSIGNED_BYTE,p);"
           "return [p[0],p[1],p[2],p[3]];}";
}

std::shared_ptr<platform::WebCanvasView> makeProbeShaderWebView(platform::Size size) {
    platform::assertMainThread("makeProbeShaderWebView");
    const auto folder = probeScratchOrRefuse(shaderProbeFolderPrefix);
    if (!folder) {
        return nullptr;
    }
    // The canvas as the program makes one: the folder's files answered under the asset scheme
    // (here no hash is permitted), the canvas script and the shipped rule list.
    auto web = platform::CanvasWebViewFactory::makeWebView(
        assetSchemeAnswer(*folder, std::set<std::string>{}), CanvasUserScript::source(),
        CanvasContentRuleList::encoded());
    if (web.view) {
        web.view->setCanvasSize(size, 1.0);
    }
    return web.view;
}

namespace {

struct ShaderRun {
    explicit ShaderRun(ProbeRun launch)
        : probe(std::move(launch)), report(probe.output), tally(report) {}

    ProbeRun probe;
    ProbeReport report;
    ShaderProbeTally tally;
    // Every view lives until the process ends, as its page's last drawing does.
    std::vector<std::shared_ptr<platform::WebCanvasView>> views;

    platform::Executor& executor() const { return *probe.executor; }
};

// A fresh canvas of the table's size with the shader page loaded at its base URL, given its
// settle; none when no view could be made.
platform::Task<std::shared_ptr<platform::ProbeWebBridge>> loadedCanvas(ShaderRun* run,
                                                                       ShaderProbeCanvas canvas) {
    auto view = makeProbeShaderWebView(canvas.size);
    if (!view) {
        co_return nullptr;
    }
    run->views.push_back(view);
    auto bridge = platform::ProbeWebBridge::over(view, run->executor());
    const std::string base =
        std::string(AssetSchemeHandler::scheme) + std::string(canvas.baseSuffix);
    // The load's own answer is not judged here: the readiness check and the readings are.
    const bool loaded = co_await bridge->load(ShaderCanvasDocument::html(), base);
    (void)loaded;
    co_await probePause(run->executor(), webGLPageSettle);
    co_return bridge;
}

platform::Task<std::optional<std::string>> called(std::shared_ptr<platform::ProbeWebBridge> bridge,
                                                  std::string script, std::string arguments) {
    if (!bridge) {
        co_return std::nullopt;
    }
    co_return co_await bridge->call(std::move(script), std::move(arguments));
}

platform::Task<std::optional<std::string>>
evaluated(std::shared_ptr<platform::ProbeWebBridge> bridge, std::string expression) {
    if (!bridge) {
        co_return std::nullopt;
    }
    co_return co_await bridge->evaluate(std::move(expression));
}

platform::Task<void> mainCanvasLegs(ShaderRun* run) {
    namespace criterion = ShaderProbeCriterion;
    enterProbeLeg("leg-0");
    const auto bridge = co_await loadedCanvas(run, shaderMainCanvas);
    const auto ready = co_await evaluated(bridge, std::string(shaderReadinessExpression));
    run->tally.criterion(criterion::pageLoaded, judgeShaderPageLoaded(ready));

    enterProbeLeg("leg-a");
    const auto answer =
        co_await called(bridge, shaderContextScript(), "[" + shaderDrawArguments() + "]");
    const auto reading = parseShaderContextReading(answer);
    run->tally.criterion(criterion::webGLContext, judgeWebGLContext(reading));
    run->tally.version = reading.version.value_or("none");
    run->tally.criterion(criterion::shaderDrew, judgeShaderSamples(reading));

    // Whether a WebGL canvas reads back through 2D is a fact of this engine, never a failure.
    enterProbeLeg("leg-c");
    const auto readback = co_await called(bridge, shaderReadbackScript(), "[]");
    run->tally.fact(criterion::readbackWorks, readbackFact(readback));
}

platform::Task<void> floorFallbackLeg(ShaderRun* run) {
    enterProbeLeg("leg-d");
    const auto bridge = co_await loadedCanvas(run, shaderFailureCanvas);
    // Each step is tried even when the one before gave no answer.
    const auto refused = co_await evaluated(bridge, std::string(refuseWebGLExpression));
    (void)refused;
    const auto pushed =
        co_await called(bridge, shaderSetterScript(), "[" + shaderDrawArguments() + "]");
    (void)pushed;
    co_await probePause(run->executor(), webGLPageSettle);
    const auto corners = co_await called(bridge, shaderCornersScript(), "[]");
    run->tally.criterion(ShaderProbeCriterion::floorFallback, judgeFloorFallback(corners));
}

platform::Task<void> pointerLegs(ShaderRun* run) {
    enterProbeLeg("leg-e");
    const auto pointer = co_await loadedCanvas(run, shaderPointerCanvas);
    const auto nearAnswer = co_await called(pointer, shaderPointerScript(),
                                            "[" + shaderPointerArguments(100, 30) + "]");
    const auto farAnswer = co_await called(pointer, shaderPointerScript(),
                                           "[" + shaderPointerArguments(100, 190) + "]");
    run->tally.criterion(
        ShaderProbeCriterion::pointerGlow,
        judgePointerGlow(shaderNumberListOf(nearAnswer), shaderNumberListOf(farAnswer)));

    enterProbeLeg("leg-f");
    const auto plain = co_await loadedCanvas(run, shaderNoPointerCanvas);
    const auto flat =
        co_await called(plain, shaderPointerScript(),
                        "[" + shaderPointerArguments(std::nullopt, std::nullopt) + "]");
    run->tally.criterion(ShaderProbeCriterion::noStrayGlow,
                         judgeNoStrayGlow(shaderNumberListOf(flat)));
}

platform::Task<void> driveWebGL(ProbeRun probe) {
    platform::assertMainThread("ShaderCanvasWebGLProbe.run");
    auto state = std::make_shared<ShaderRun>(std::move(probe));
    armProbeWideDeadline(state->executor(), state->probe.output, std::string(shaderCanvasWebGLTag),
                         shaderCanvasWebGLDeadline);
    co_await mainCanvasLegs(state.get());
    co_await floorFallbackLeg(state.get());
    co_await pointerLegs(state.get());
    if (const auto summary = state->tally.failureSummary()) {
        state->report.fact(*summary);
    }
    const auto [line, status] = state->tally.verdict();
    state->report.endWith(line, status);
}

} // namespace

void runShaderCanvasWebGLProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveWebGL, run).detach();
}

} // namespace vorlane::probes
