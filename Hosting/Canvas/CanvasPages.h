// The three pages a canvas shows, the one script injected into each of them at document end, and
// the words of the notice when the host pauses a canvas that keeps missing its frame budget.
//
// The script gives a page its whole behaviour as window functions the host calls with values:
// __vorlaneSetSolid(r, g, b, a), __vorlaneSetMedia(url, kind, fill, r, g, b, a),
// __vorlaneSetPlaybackSpeed(percent), __vorlaneSetShader(r1..a1, r2..a2, speedPercent,
// floorR..floorA, source), __vorlaneSetConcealed(concealed), __vorlaneSetPointer(x, y, overBar)
// and __vorlaneReadWatchdogFrames(wanted) (the frames counted since the last reading; given
// `wanted`, the counter stops asking for frames until the next reading once it has counted that
// many, and counts every frame again when a reading gives none); and keeps five read-backs on the
// window:
// __vorlanePageFailed (a picked web page had not loaded 1.5 s after it was asked for),
// __vorlaneShaderFailed (no WebGL, or the stages did not compile or link),
// __vorlaneShaderUnsupported (failed because the graphics give no WebGL at all),
// __vorlaneShaderLastTime and __vorlaneMoving (whether anything on the page moves now). A
// function does nothing on a page without its element.
//
// A page asks the engine for animation frames only while something on it moves: an animating
// shader, a playing video, a web page, a vector image with animations, none of them held by a
// speed of 0 or by concealment. A solid colour, a picture and a still vector image ask for none,
// and the frame counter the watchdog reads counts only while the page moves.
#pragma once

#include <string>
#include <string_view>

namespace vorlane {

// Each page: "<!doctype html>", html, a head with the utf-8 charset and the canvas policy, then
// its body, with no whitespace between tags. Built once.
namespace SolidCanvasDocument {
// An empty body.
const std::string& html();
} // namespace SolidCanvasDocument

namespace MediaCanvasDocument {
// A clip "vorlane-media-frame-clip" holding the frame "vorlane-media-frame" (sandbox
// "allow-same-origin", no scrolling).
const std::string& html();
} // namespace MediaCanvasDocument

namespace ShaderCanvasDocument {
// One canvas "vorlane-shader".
const std::string& html();
} // namespace ShaderCanvasDocument

namespace CanvasUserScript {
// One self-invoking function in strict mode.
const std::string& source();
// The planted fault of the shader page: with no WebGL it leaves its canvas blank instead of
// filling it with the floor colour.
inline constexpr std::string_view floorFallbackRemovedFault = "shader-floor-fallback-removed";
// The planted fault of the media page: a framed file's keyframe animations get the speed's
// percent as their rate instead of its fraction.
inline constexpr std::string_view keyframeRatePercentFault = "svg-keyframe-rate-percent";
// The planted fault of the media page: a picked web page's frame also shares the canvas page's
// origin, so its document is no longer opaque to the page.
inline constexpr std::string_view pageSandboxSharesOriginFault = "media-page-sandbox-shares-origin";
// The planted fault of the shader page: its clock runs at the media's own speed whatever speed
// the host asks for.
inline constexpr std::string_view shaderSpeedIgnoredFault = "shader-speed-ignored";
// The planted fault of the vector picture's frame: it lets the picture's own scripts run.
inline constexpr std::string_view svgFrameAllowsScriptsFault = "svg-frame-allows-scripts";
// The planted fault of the vector picture's clock: it is held whether or not the bar shows.
inline constexpr std::string_view smilClockHeldFault = "smil-clock-held";
// The planted fault of the vector picture's clock: concealing the bar leaves it running.
inline constexpr std::string_view concealedSmilKeepsRunningFault = "concealed-smil-keeps-running";
} // namespace CanvasUserScript

namespace CanvasWatchdogNoticeText {
// "Vorlane paused " + label + ". It kept missing its own frame budget."
std::string pausedStatement(std::string_view label);
// "Resume " + label
std::string resumeAction(std::string_view label);
} // namespace CanvasWatchdogNoticeText

} // namespace vorlane
