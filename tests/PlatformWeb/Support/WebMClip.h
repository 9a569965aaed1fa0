// A short WebM clip the tests make for themselves: a canvas recorded by the real engine in a page
// of its own, so no clip is kept in the repository and no encoder is installed for it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorlane::platform::testing {

// Turns the event loop until `condition` holds or `limit` has passed; false on the time-out.
// Needs no test framework, so benchmarks can record clips too.
bool pumpEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

struct WebMClipRecording {
    // Pixels of the recorded canvas.
    int width = 160;
    int height = 40;
    std::chrono::milliseconds length{2000};
    // What the engine's recorder is asked for; it writes VP8 and VP9 in WebM.
    std::string mimeType = "video/webm;codecs=vp8";
    // How long the recording may take before it is given up, the page's load included.
    std::chrono::milliseconds timeLimit{30000};
};

// What every frame of a clip shows: a dark blue ground, and a bar a quarter of the width wide
// that moves across it and changes its colour, so no two frames a tenth of a second apart are
// alike. Its hues run from red through green to blue, so nothing in it comes near magenta.
inline constexpr int clipGroundRed = 16;
inline constexpr int clipGroundGreen = 32;
inline constexpr int clipGroundBlue = 96;

// Records a clip of `recording` in a view of its own, writes it into `folder` (made when missing)
// under the SHA-256 of its bytes in lower-case hexadecimal, as the asset store names its files,
// and answers the file's path. The recorder leaves the Segment's size open, as a live stream
// does; it is closed to the written length, so the container names its size like a finished
// file. None, with the reason on the standard error, when the engine could not record it. Needs
// a widget application made after prepareWebEngine(); runs the event loop while it records.
std::optional<std::filesystem::path> recordWebMClip(const std::filesystem::path& folder,
                                                    const WebMClipRecording& recording = {});

} // namespace vorlane::platform::testing
