// One window's picture as the hover towers keep it: the frame record that says whether a
// capture is worth keeping, the capture variants, and the shrinking of a picture before it is
// stored; with the window-list readings that go with capturing (a window's bounds, how many
// live windows there are) and the element test for a standard window.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Desktop/WindowServer.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace vorlane {

struct CapturedFrame {
    // The size of the picture as its producer measures it (pixels for a fresh capture, the kept
    // picture's size for the towers).
    int width = 0;
    int height = 0;
    bool hasContent = false;

    // Only good frames are ever kept.
    bool isGood() const { return width > 1 && height > 1 && hasContent; }

    bool operator==(const CapturedFrame&) const = default;
};

namespace window_capture {

// What the towers capture with: the window without its frame, one pixel per point.
inline constexpr platform::CaptureVariant productionVariant{true, true};
inline constexpr std::array<platform::CaptureVariant, 2> configVariants{
    productionVariant, platform::CaptureVariant{false, false}};

// The frame of one fresh capture: its pixel size and whether it holds real content; absent when
// the capture failed (the window is gone, unmapped or not allowed).
platform::Task<std::optional<CapturedFrame>>
capturedFrame(std::shared_ptr<platform::WindowCapture> capture, std::uint32_t windowNumber,
              platform::CaptureVariant variant);

// The picture shrunk to the target size when the target is positive and smaller on both sides,
// otherwise the very picture given (no copy). Each target pixel is the mean of the source
// pixels it covers.
std::shared_ptr<const platform::CapturedImage>
downscaledForCache(std::shared_ptr<const platform::CapturedImage> image, int targetWidth,
                   int targetHeight);

// The bounds of the first entry of the whole window list whose number is the window's, in the
// window server's coordinates. Absent when the list cannot be read, no entry matches, or the
// matching entry's bounds are missing or not positive on both sides (no later entry is tried).
std::optional<platform::Rect> windowBounds(const platform::WindowServer& server,
                                           std::uint32_t windowNumber);

// The entries of the whole window list on layer 0 whose bounds are wider and taller than one
// point; 0 when the list cannot be read. The cache's capacity follows it.
int liveWindowCount(const platform::WindowServer& server);

// Whether the element's subrole reads as the standard window's; a failed read or a value of
// another kind says no.
bool isStandardWindow(const platform::Accessibility& accessibility,
                      const platform::AccessibilityElement& element);

// A screenshot that gave no picture is worth a try through a short stream instead.
inline bool shouldAttemptStreamFallback(bool screenshotReturnedImage) {
    return !screenshotReturnedImage;
}

} // namespace window_capture
} // namespace vorlane
