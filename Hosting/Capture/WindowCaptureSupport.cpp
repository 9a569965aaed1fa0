// Fresh frames of one window and the shrinking of pictures before they are kept.
#include "Hosting/Capture/WindowCaptureSupport.h"

#include <cstddef>
#include <utility>

namespace vorlane::window_capture {

platform::Task<std::optional<CapturedFrame>>
capturedFrame(std::shared_ptr<platform::WindowCapture> capture, std::uint32_t windowNumber,
              platform::CaptureVariant variant) {
    const auto source = std::move(capture);
    const auto image = co_await source->captureImage(windowNumber, variant);
    if (!image) {
        co_return std::nullopt;
    }
    co_return CapturedFrame{image->width, image->height, platform::hasRealContent(*image)};
}

std::shared_ptr<const platform::CapturedImage>
downscaledForCache(std::shared_ptr<const platform::CapturedImage> image, int targetWidth,
                   int targetHeight) {
    if (!image || targetWidth <= 0 || targetHeight <= 0 || targetWidth >= image->width ||
        targetHeight >= image->height ||
        image->rgba.size() !=
            static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        return image;
    }
    auto shrunk = std::make_shared<platform::CapturedImage>();
    shrunk->width = targetWidth;
    shrunk->height = targetHeight;
    shrunk->rgba.resize(static_cast<std::size_t>(targetWidth) *
                        static_cast<std::size_t>(targetHeight) * 4);
    const auto sourceWidth = static_cast<std::size_t>(image->width);
    for (int row = 0; row < targetHeight; ++row) {
        // The source rows [top, bottom) that this target row covers; never empty, because the
        // target is smaller than the source.
        const int top = row * image->height / targetHeight;
        const int bottom = (row + 1) * image->height / targetHeight;
        for (int column = 0; column < targetWidth; ++column) {
            const int left = column * image->width / targetWidth;
            const int right = (column + 1) * image->width / targetWidth;
            std::array<unsigned, 4> sums{};
            for (int y = top; y < bottom; ++y) {
                const std::size_t rowStart = static_cast<std::size_t>(y) * sourceWidth;
                for (int x = left; x < right; ++x) {
                    const std::size_t at = (rowStart + static_cast<std::size_t>(x)) * 4;
                    for (std::size_t channel = 0; channel < 4; ++channel) {
                        sums[channel] += image->rgba[at + channel];
                    }
                }
            }
            const auto count = static_cast<unsigned>((bottom - top) * (right - left));
            const std::size_t out =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(targetWidth) +
                 static_cast<std::size_t>(column)) *
                4;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                // Rounded to the nearest byte.
                shrunk->rgba[out + channel] =
                    static_cast<std::uint8_t>((sums[channel] + count / 2) / count);
            }
        }
    }
    return shrunk;
}

} // namespace vorlane::window_capture
