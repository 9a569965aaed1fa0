// A person's own fragment shader as the bar's media, on a live bar over a scratch store: the open
// panel offers shaders, the shipped sample is on disk, picking it adopts it and installs a canvas
// whose page compiles it, it draws something other than the bar's floor and changes over a
// second, the Speed setting scales the clock it reads (zero holds it, a hundred runs it clearly
// faster than fifty), and a shader that cannot compile is still adopted, then reported by the
// page and by the bar's own notice while the panel keeps its surface. One line per criterion, a
// failure summary and the verdict; two read-backs may be written as evidence.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::platform {
struct Bitmap;
} // namespace vorlane::platform

namespace vorlane::probes {

inline constexpr std::string_view pickedShaderVariable = "VORLANE_PROBE_PICKED_SHADER";
inline constexpr std::string_view pickedShaderEvidenceVariable = "VORLANE_PROBE_PICKED_SHADER_DIR";
inline constexpr std::string_view pickedShaderTag = "PICKED-SHADER";
inline constexpr std::string_view brokenShaderFileName = "broken.frag";

namespace PickedShaderCriterion {
inline constexpr std::string_view panelAcceptsShader =
    "leg-a-ac1-the-open-panel-accepts-a-fragment-shader";
inline constexpr std::string_view sampleOnDisk =
    "leg-a-ac5-the-shipped-shader-is-on-disk-as-a-sample-a-person-can-pick";
inline constexpr std::string_view sampleAdopted =
    "leg-b-ac2-the-sample-was-adopted-through-the-real-pick-path";
inline constexpr std::string_view sampleTypedShader = "leg-b-the-byte-door-types-it-as-a-shader";
inline constexpr std::string_view canvasInstalled = "leg-b-the-pick-installed-a-canvas-surface";
inline constexpr std::string_view samplePageLoaded = "leg-b-the-shader-page-finished-loading";
inline constexpr std::string_view compiledAndLinked =
    "leg-c-ac2-the-picked-shader-compiled-and-linked";
inline constexpr std::string_view drawsOffTheFloor =
    "leg-d-ac2-the-shader-draws-something-other-than-the-bars-own-floor";
inline constexpr std::string_view surfaceChanges =
    "leg-e-ac6-two-readbacks-a-second-apart-show-the-surface-changing";
inline constexpr std::string_view speedScalesClock =
    "leg-f-ac4-the-chosen-speed-scales-the-time-the-shader-reads";
inline constexpr std::string_view zeroHoldsClock =
    "leg-f-ac4-a-speed-of-zero-holds-the-shaders-own-clock";
inline constexpr std::string_view aboveZeroAdvances =
    "leg-f-ac4-a-speed-above-zero-advances-that-clock";
inline constexpr std::string_view hundredBeatsFifty =
    "leg-f-ac4-a-hundred-percent-advances-that-clock-further-than-fifty";
inline constexpr std::string_view brokenTypedShader =
    "leg-g-ac3-the-broken-shader-types-as-a-shader-so-it-reaches-the-page";
inline constexpr std::string_view brokenAdopted =
    "leg-g-ac3-the-broken-shader-was-adopted-rather-than-refused-before-the-page";
inline constexpr std::string_view brokenPageLoaded = "leg-g-the-shader-page-finished-loading";
inline constexpr std::string_view pageReportsBroken =
    "leg-g-ac3-the-page-reports-it-could-not-compile-the-shader";
inline constexpr std::string_view barNotice = "leg-g-ac3-the-bar-says-so-through-its-own-notice";
inline constexpr std::string_view nothingDegraded = "leg-g-ac3-nothing-else-in-the-bar-degraded";
} // namespace PickedShaderCriterion

// One judged criterion, reported in the order its leg made it.
struct ShaderCriterionRecord {
    std::string name;
    bool ok = false;
    std::string detail;

    bool operator==(const ShaderCriterionRecord&) const = default;
};

// The shader canvas as WebGL read it back: `rows` holds `height` rows of width x 4 bytes (red,
// green, blue, alpha), the bottom row of the canvas first.
struct ShaderReadback {
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::uint8_t>> rows;
};

// Nine samples, red, green, blue and alpha each, row of the grid by row.
using ShaderGrid = std::vector<std::array<int, 4>>;

bool pickedShaderProbeRequested(const ProbeLaunch& launch);

// The five lines of a shader that cannot compile (a vector assigned to a float), 122 bytes.
std::string brokenShaderSource();

// The page's answer to the read-back script: width and height above zero and exactly
// width x height x 4 byte values; none for anything else, and none when every grid sample is
// fully transparent (the canvas held no drawn frame when it was read).
std::optional<ShaderReadback> parseShaderReadback(const std::optional<std::string>& answerJson);
// For row i and column j of the grid, the pixel at (i + 0.5) / 3 of the height and (j + 0.5) / 3
// of the width (truncated, kept inside); empty for an empty read-back.
ShaderGrid sampleShaderGrid(const ShaderReadback& readback);
// Every sample within 2 of the floor's bytes (each component x 255, truncated) in red, green
// and blue; an empty grid matches.
bool gridMatchesFloor(const ShaderReadback& readback, double red, double green, double blue);
// "[[r, g, b, a], ...]".
std::string shaderGridText(const ShaderGrid& grid);
// The read-back upright (the last row first), as the UI kit's bitmap for its PNG.
platform::Bitmap shaderReadbackBitmap(const ShaderReadback& readback);

// The page's answer read as a Boolean, or as a finite number; none for anything else.
std::optional<bool> shaderFlagAnswer(const std::optional<std::string>& answerJson);
std::optional<double> shaderTimeAnswer(const std::optional<std::string>& answerJson);
// "Optional(true)", "Optional(false)" or "nil".
std::string optionalFlagText(const std::optional<bool>& flag);

// Leg d and leg e over the first and second read-backs.
ShaderCriterionRecord judgeDrawsOffTheFloor(const ShaderReadback& first, double red, double green,
                                            double blue);
ShaderCriterionRecord judgeSurfaceChanges(const ShaderReadback& first,
                                          const ShaderReadback& second);

// The speed leg's records from what advanced at 0, 50 and 100 percent: the zero record alone
// when only that speed was measured, all three when all were.
std::vector<ShaderCriterionRecord> speedRecords(double atZero, std::optional<double> atFifty,
                                                std::optional<double> atHundred);

// The verdict line and the exit status: FAIL (1) when anything failed; otherwise UNMEASURED (2)
// naming what could not be measured when something could not; otherwise OK (0).
std::pair<std::string, int> pickedShaderVerdict(bool anyFailure,
                                                const std::vector<std::string>& unmeasured);

void runPickedShaderProbe(const ProbeRun& run);

} // namespace vorlane::probes
