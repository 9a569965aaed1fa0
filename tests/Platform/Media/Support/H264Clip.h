// A short H.264 clip in an MPEG-4 or QuickTime container that the tests make for themselves with
// the system's FFmpeg libraries, and a reading of any video file's first video stream, so no
// clip is kept in the repository.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

struct H264ClipRecipe {
    int width = 160;
    int height = 40;
    int framesPerSecond = 12;
    int frameCount = 24;
    // "mp4" or "mov".
    std::string container = "mp4";
};

// The clip's pictures: the ground of the engine-recorded WebM clip (16, 32, 96) with a bar a
// quarter of the width wide that moves across it and changes its color frame by frame.
inline constexpr int h264GroundRed = 16;
inline constexpr int h264GroundGreen = 32;
inline constexpr int h264GroundBlue = 96;

// The clip's bytes; none, with the reason on the standard error, when the libraries have no
// H.264 encoder.
std::optional<std::vector<std::uint8_t>> makeH264Clip(const H264ClipRecipe& recipe = {});

// What the libraries read of a video file's first video stream.
struct VideoReading {
    std::string container;
    std::string codec;
    int width = 0;
    int height = 0;
    int decodedFrames = 0;
    // The mean of each channel over the first decoded picture, as RGB.
    double firstRed = 0;
    double firstGreen = 0;
    double firstBlue = 0;
};

// None when the bytes hold no video stream the libraries can decode.
std::optional<VideoReading> readVideo(const std::vector<std::uint8_t>& bytes);

} // namespace vorlane::testing
