// Pictures of single windows, and the measure that tells a picture with content from an empty,
// transparent one.
#pragma once

#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane::platform {

// 8-bit RGBA, premultiplied alpha, rows top first, no padding.
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool operator==(const CapturedImage&) const = default;
};

struct CaptureVariant {
    // Leaves the window's frame and shadow out.
    bool ignoresFraming = false;
    // One pixel per point rather than the display's scale.
    bool nominalResolution = false;

    bool operator==(const CaptureVariant&) const = default;
};

// Main thread only; nothing throws.
class WindowCapture {
public:
    virtual ~WindowCapture() = default;

    // Absent when the window cannot be captured (gone, not allowed, the capture failed).
    virtual Task<std::optional<CapturedImage>> captureImage(std::uint32_t windowNumber,
                                                            CaptureVariant variant) = 0;
};

// Whether some sample of a 16 x 16 grid spanning the picture edge to edge has alpha above 0;
// false for a picture under 2 pixels on either side or whose bytes do not match its size. A
// window whose capture is transparent at every sample has nothing to show.
bool hasRealContent(const CapturedImage& image);

struct CaptureContentMeasure {
    // The share of a 32 x 32 grid of samples (spanning the picture edge to edge) whose alpha is
    // at least 128.
    double opaqueFraction = 0.0;
    // The population variance of the luma 0.299 R + 0.587 G + 0.114 B (0 to 255, read from the
    // premultiplied bytes) over the opaque samples; 0 when there are none.
    double lumaVariance = 0.0;

    bool operator==(const CaptureContentMeasure&) const = default;
};

// Absent when the image is under 2 pixels on either side or its bytes do not match its size.
std::optional<CaptureContentMeasure> measureCaptureContent(const CapturedImage& image);

// The picture shrunk to `width` x `height`, each pixel the mean (rounded) of the source pixels it
// covers. The target must be at least 1 and at most the source's size on each side, and the
// source's bytes must match its size.
CapturedImage shrunkImage(const CapturedImage& image, int width, int height);

// The picture fitted inside `maxWidth` x `maxHeight` with its proportions kept: shrunk when it is
// larger on either side (to at least 1 pixel a side), otherwise as it is. A stream's frames are
// made so.
CapturedImage fittedImage(CapturedImage image, int maxWidth, int maxHeight);

// Draws `source` over `target` with its top left corner at (x, y) of the target, premultiplied
// source-over, clipped to the target. Both pictures' bytes must match their sizes.
void drawOver(CapturedImage& target, const CapturedImage& source, int x, int y);

// The picture at exactly `width` x `height` (each at least 1): itself when the size is already
// that, shrunk when smaller on both sides, otherwise each pixel taken from the nearest source
// pixel.
CapturedImage resizedImage(CapturedImage image, int width, int height);

} // namespace vorlane::platform
