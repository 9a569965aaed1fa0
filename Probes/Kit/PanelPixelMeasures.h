// The measures the panel surface probes read pictures of the panel with: how many pixels let
// what is behind show through, whether two pictures can be told apart, how far a picture's
// channels lie from a colour on average, and the MEASURE line. They read a bitmap as bytes, the
// way the picture says its pixels are laid out; the kit's own pictures (premultiplied 0xAARRGGBB
// words) are turned into RGBA bytes, alpha last, before they are measured.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/UI/Bitmap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// A picture as bytes and the layout of its pixels.
struct PixelRep {
    int pixelsWide = 0;
    int pixelsHigh = 0;
    int bitsPerSample = 8;
    int bitsPerPixel = 32;
    int bytesPerRow = 0;
    bool hasAlpha = true;
    // The alpha byte leads each pixel instead of ending it.
    bool alphaFirst = false;
    bool planar = false;
    std::vector<std::uint8_t> data;

    // Premultiplied RGBA, alpha last, rows top first, as a capture gives it.
    static PixelRep fromCapture(const platform::CapturedImage& image);
    // The kit's words, each written as its red, green, blue and alpha bytes in that order.
    static PixelRep fromBitmap(const platform::Bitmap& bitmap);

    bool operator==(const PixelRep&) const = default;
};

// The probe tint (0.05, 0.15, 0.95) as the distance measures compare against it.
inline constexpr std::array<int, 3> probeTintTarget = {13, 38, 242};

// Pixels whose alpha byte is not 255: 0 for a picture without alpha; nothing when the picture
// fails the common limits (8 bits a sample, not planar, its bytes there) or has under 16 bits a
// pixel.
std::optional<std::int64_t> translucentPixelCount(const PixelRep& image);

// Pixels at which the largest of the three channel differences is at least 10; nothing when the
// sizes differ, either fails the common limits or has under 24 bits a pixel.
std::optional<std::int64_t> distinguishablePixelCount(const PixelRep& a, const PixelRep& b);

std::int64_t pixelCount(const PixelRep& image);

// At least a fifth of a's pixels can be told apart; false when either is missing or unmeasured.
bool imagesDistinguishable(const std::optional<PixelRep>& a, const std::optional<PixelRep>& b);

// The mean distance of each channel (red, green, blue) from the target bytes; nothing when the
// picture fails the common limits, has under 24 bits a pixel or no pixel.
std::optional<std::array<double, 3>> meanChannelDistance(const PixelRep& image, int red, int green,
                                                         int blue);

// "(<red>,<green>,<blue>)" of the pixel at the middle column and row (integer halves);
// "unknown" without a picture, under 1 x 1, or when that pixel cannot be read.
std::string centrePixelText(const std::optional<PixelRep>& image);

// "MEASURE <name>: MEETS (<detail>)" or "... MISSES (...)", the detail's control characters
// escaped so it cannot forge a line.
std::string measureLineText(std::string_view name, bool meets, std::string_view detail);
// Prints it to standard output.
void printMeasureLine(std::string_view name, bool meets, std::string_view detail);

} // namespace vorlane::probes
