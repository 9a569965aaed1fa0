// The wrapped playback probe: a picked animated raster is never drawn by the media canvas page
// itself but framed in the app's own wrapper document, which holds the file's bytes in an image
// element. On canvas views of its own over a scratch store (no bar is built), the probe checks
// that the page holds no canvas element, that the wrapper's script runs while no other inline
// script runs under the wrapper's policy, that the wrapper reports the file's own size and names
// its own bytes, that on screen the raster plays at full speed and holds on one frame at speed
// zero, and that a still image keeps its own size.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/MediaCanvas/MediaCanvasProbeKit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view wrappedPlaybackVariable = "VORLANE_PROBE_WRAPPED_PLAYBACK";
inline constexpr std::string_view wrappedPlaybackCaptureDirVariable =
    "VORLANE_PROBE_WRAPPED_PLAYBACK_CAPTURE_DIR";
inline constexpr std::string_view wrappedPlaybackTag = "MEDIA-WRAPPED-PLAYBACK";
inline constexpr std::string_view wrappedPlaybackScratchPrefix = "vorlane-probe-wrapped-";

namespace WrappedPlaybackCriterion {
inline constexpr std::string_view legA = "leg-a-the-page-loaded-and-holds-no-canvas-at-all";
inline constexpr std::string_view legB =
    "leg-b-the-frame-loaded-the-app-wrapper-and-its-script-ran";
inline constexpr std::string_view legC =
    "leg-c-no-other-inline-script-runs-under-the-wrapper-policy";
inline constexpr std::string_view legD = "leg-d-the-wrapper-reports-the-picked-files-own-size";
inline constexpr std::string_view legE =
    "leg-e-the-wrapper-element-holds-the-picked-files-own-bytes";
inline constexpr std::string_view legF = "leg-f-the-picked-animated-raster-plays";
inline constexpr std::string_view legG = "leg-g-a-speed-of-zero-holds-it-on-one-frame";
inline constexpr std::string_view legH = "leg-h-a-still-image-draws-with-its-own-size-unchanged";
} // namespace WrappedPlaybackCriterion

// Whether the launch selects the probe (any value, the empty one included).
bool wrappedPlaybackProbeRequested(const ProbeLaunch& launch);

// The 281-byte animated raster: a 16 by 16 GIF that loops for ever through four full frames of
// 120 ms each, red, green, blue and yellow. Absent if its Base64 text does not decode.
std::optional<std::vector<std::uint8_t>> wrappedRasterFixture();
// A 40 by 24 PNG filled with the sRGB colour (0.9, 0.3, 0.1) at full alpha; absent when it
// cannot be encoded.
std::optional<std::vector<std::uint8_t>> makeStillPNG();

// What the wrapper-state script answers: whether the frame's window defines the wrapper's three
// functions, the size the wrapper reports and the address its image element shows.
struct WrapperState {
    // The printed value of the setters entry; absent when the state or the entry is missing.
    std::optional<std::string> settersText;
    bool setters = false;
    // A missing or non-numeric entry reads 0.
    double width = 0;
    double height = 0;
    std::optional<std::string> source;
};
// The state in the evaluation's JSON answer; absent when the answer is missing or no object.
std::optional<WrapperState> wrapperStateFrom(const std::optional<std::string>& answerJson);
// The expression that reads the wrapper's state from the canvas page.
std::string wrapperStateScript();

// "reported <width>x<height>, the file declares <w>x<h>"; holds when both match.
bool wrapperSizeIs(const std::optional<WrapperState>& state, int width, int height);
std::string wrapperSizeDetail(const std::optional<WrapperState>& state, int width, int height);
// Whether the element's address ends with "/<hash>?bytes".
bool sourceNamesOwnBytes(std::string_view source, std::string_view hash);

// The one-line document that runs one foreign inline script under `policy`.
std::string foreignScriptDocument(std::string_view policy);

// Leg f: the centre readings of the five full-speed captures (none when one was absent).
bool rasterPlays(const std::vector<PixelTriple>& samples);
std::string playingDetail(const std::vector<PixelTriple>& samples);

// Leg g: the centre readings at speed zero. The raster repeats every 480 ms, so two readings a
// whole number of cycles apart agree even while it plays; three readings at 0, 900 and 1070 ms
// fall in different frames of a playing raster. It holds when every pair differs by less than 7.
inline constexpr int heldDifferenceLimit = 7;
int largestPairDifference(const std::vector<PixelTriple>& readings);
bool rasterHeld(const std::vector<PixelTriple>& readings);
std::string heldReadingsDetail(const std::vector<PixelTriple>& readings);

// The measuring strip for a main screen's frame (global coordinates, bottom-left origin).
platform::Rect wrappedPlaybackStrip(const platform::Rect& screenFrame);
// "wrapped-<label>.png".
std::string wrappedEvidenceName(std::string_view label);

// The final line and the exit status over the failed names and the records.
struct WrappedPlaybackVerdict {
    std::string line;
    int status = 0;
};
WrappedPlaybackVerdict wrappedPlaybackVerdict(const std::vector<std::string>& failures,
                                              std::string_view joinedRecords);

void runMediaWrappedPlaybackProbe(const ProbeRun& run);

} // namespace vorlane::probes
