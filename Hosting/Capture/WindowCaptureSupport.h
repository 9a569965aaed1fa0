// One window's picture as the hover towers keep it: the frame record that says whether a
// capture is worth keeping, the capture variants, and the shrinking of a picture before it is
// stored.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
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

} // namespace window_capture
} // namespace vorlane
