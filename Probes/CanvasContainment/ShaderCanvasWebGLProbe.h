// The fragment-shader canvas page checked on canvas web views the shipped factory makes, with no
// bar: four small views off screen, each over a scratch asset store that serves nothing, their
// page driven through its own setters. It shows that the page defines its setter, that WebGL is
// there with the factory's configuration as it ships, that the shader really draws (two samples
// differ), whether a 2D read-back of the WebGL canvas still works (a fact, printed as SKIP), that
// a page refused every WebGL context falls to one uniform floor colour instead of staying blank,
// that a pointer pushed near a sample point brightens it, and that without a pointer it stays
// black. One line per criterion, the failures, and a verdict carrying the tally.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::platform {
class WebCanvasView;
} // namespace vorlane::platform

namespace vorlane::probes {

inline constexpr std::string_view shaderCanvasWebGLVariable = "VORLANE_PROBE_SHADER_CANVAS_WEBGL";
inline constexpr std::string_view shaderCanvasWebGLTag = "SHADER-CANVAS-WEBGL";
// The scratch folders the views' stores stand on; the probe leaves them to the system.
inline constexpr std::string_view shaderProbeFolderPrefix = "vorlane-probe-shader-webgl-";

namespace ShaderProbeCriterion {
inline constexpr std::string_view pageLoaded =
    "leg-0-the-shader-page-loaded-and-defined-its-setter";
inline constexpr std::string_view webGLContext =
    "leg-a-a-webgl-context-is-obtained-with-no-configuration-change";
inline constexpr std::string_view shaderDrew =
    "leg-b-the-fragment-shader-actually-drew-two-distinct-samples";
inline constexpr std::string_view readbackWorks =
    "leg-c-whether-getimagedata-still-works-on-this-webgl-canvas";
inline constexpr std::string_view floorFallback =
    "leg-d-a-forced-context-failure-falls-to-a-uniform-floor-colour-never-blank";
inline constexpr std::string_view pointerGlow =
    "leg-e-a-pointer-pushed-near-the-sample-point-reads-brighter-than-far";
inline constexpr std::string_view noStrayGlow =
    "leg-f-a-never-pushed-pointer-draws-flat-black-no-stray-glow";
} // namespace ShaderProbeCriterion

// The four canvases: their size in points and the suffix of their page's base URL after the
// asset scheme's name.
struct ShaderProbeCanvas {
    platform::Size size;
    std::string_view baseSuffix;
};
inline constexpr ShaderProbeCanvas shaderMainCanvas{{320, 40}, "://shader-probe/"};
inline constexpr ShaderProbeCanvas shaderFailureCanvas{{320, 40}, "://shader-probe-fail/"};
inline constexpr ShaderProbeCanvas shaderPointerCanvas{{200, 200}, "://shader-probe-pointer/"};
inline constexpr ShaderProbeCanvas shaderNoPointerCanvas{{200, 200}, "://shader-probe-nopointer/"};

// The floor red the forced failure must show: 0.12 of 255, about 30.6.
inline constexpr double shaderFloorRed = 31.0;

// One judged criterion.
struct ShaderCriterionResult {
    bool passed = false;
    std::string detail;

    bool operator==(const ShaderCriterionResult&) const = default;
};

// What the script of legs a and b answered on the main canvas.
struct ShaderContextReading {
    // "webgl2", "webgl1" or "none"; absent when the answer held no text there.
    std::optional<std::string> version;
    std::optional<std::string> diag;
    std::vector<double> sample1;
    std::vector<double> sample2;
};

// The answer's JSON read as a list of numbers; none for anything else (a list holding anything
// but numbers included).
std::optional<std::vector<double>> shaderNumberListOf(const std::optional<std::string>& json);
// "[" + the values as decimal numbers with a fractional part, joined by ", ", + "]".
std::string shaderNumberList(const std::vector<double>& values);
// "nil", or "Optional(" + the list + ")".
std::string optionalShaderNumberList(const std::optional<std::vector<double>>& values);

// Leg 0: the readiness check answered the Boolean true.
ShaderCriterionResult judgeShaderPageLoaded(const std::optional<std::string>& answerJson);
// Legs a and b: the answer as a dictionary; a missing or mis-shaped entry reads as none (a
// sample list as empty).
ShaderContextReading parseShaderContextReading(const std::optional<std::string>& answerJson);
// A version text other than "none"; detail "version=<v or none> diag=<diag or none>".
ShaderCriterionResult judgeWebGLContext(const ShaderContextReading& reading);
// The first channel, in order while both lists have one, where the samples differ by more
// than 2.0; detail "sample1=<list> sample2=<list>".
ShaderCriterionResult judgeShaderSamples(const ShaderContextReading& reading);
// Leg c, a fact: "works, no taint observed", or "does not work: " + the error text (empty when
// there is none).
std::string readbackFact(const std::optional<std::string>& answerJson);
// Leg d: "uniform" is the Boolean true and "sample" four numbers whose red is within 2.0 of the
// floor red; detail "sample=<list, [] when missing>".
ShaderCriterionResult judgeFloorFallback(const std::optional<std::string>& answerJson);
// Leg e: both readings four numbers, and the near one's red + green + blue more than the far
// one's + 30; else failed with "unmeasured=true near=<optional> far=<optional>".
ShaderCriterionResult judgePointerGlow(const std::optional<std::vector<double>>& nearReading,
                                       const std::optional<std::vector<double>>& farReading);
// Leg f: four numbers whose red, green and blue are each below 10; else failed with
// "unmeasured=true sample=<optional>".
ShaderCriterionResult judgeNoStrayGlow(const std::optional<std::vector<double>>& reading);

// The run's record: every criterion's line goes through the report, its tally text
// (name + "=true"/"=false"/"=skip", then " (" + detail + ")" when there is one) into the
// tally, and a failed name into the failures.
class ShaderProbeTally {
public:
    explicit ShaderProbeTally(ProbeReport& report) : report_(&report) {}

    void criterion(std::string_view name, const ShaderCriterionResult& result);
    // A line that records a fact and can never fail: SKIP with the fact as its reason.
    void fact(std::string_view name, std::string_view detail);

    const std::vector<std::string>& failures() const { return failures_; }
    const std::vector<std::string>& tally() const { return tally_; }
    // The WebGL version text kept for the verdict.
    std::string version = "none";

    // The failure summary line when something failed (none otherwise), the verdict line and
    // the exit status.
    std::optional<std::string> failureSummary() const;
    std::pair<std::string, int> verdict() const;

private:
    void record(std::string_view name, std::string_view word, std::string_view detail);

    ProbeReport* report_;
    std::vector<std::string> failures_;
    std::vector<std::string> tally_;
};

// ---- The page scripts ----

// The named arguments of legs 0 to d: black, white, speed 0 and the floor colour; and those of
// legs e and f (both colours black, the sample point, the pointer or nulls), as JSON objects.
std::string shaderDrawArguments();
std::string shaderPointerArguments(std::optional<double> pointerX, std::optional<double> pointerY);

// Function expressions taking one object of named arguments (or none), for the probe web
// bridge's call; and the expressions it evaluates.
std::string shaderContextScript();
std::string shaderReadbackScript();
inline constexpr std::string_view shaderReadinessExpression =
    "document.readyState === 'complete' && typeof window.__vorlaneSetShader === 'function'";
// Keeps the page's getContext and hands it only '2d' requests; every other type gets null.
inline constexpr std::string_view refuseWebGLExpression =
    "(function(){var kept=HTMLCanvasElement.prototype.getContext;"
    "HTMLCanvasElement.prototype.getContext=function(type){"
    "if(type==='2d'){return kept.apply(this,arguments);}return null;};return true;})()";
std::string shaderSetterScript();
std::string shaderCornersScript();
std::string shaderPointerScript();

// A canvas web view from the shipped factory, over an asset store on a fresh private scratch
// folder that serves no hash, sized to the points given; it paints off screen. None when no
// folder can be made (the probe has refused by then). Main thread only; needs the web engine
// readied before the application object.
std::shared_ptr<platform::WebCanvasView> makeProbeShaderWebView(platform::Size size);

void runShaderCanvasWebGLProbe(const ProbeRun& run);

} // namespace vorlane::probes
