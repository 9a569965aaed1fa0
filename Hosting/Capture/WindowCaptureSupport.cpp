// Fresh frames of one window and the shrinking of pictures before they are kept.
#include "Hosting/Capture/WindowCaptureSupport.h"

#include <cstddef>
#include <limits>
#include <string>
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
    return std::make_shared<const platform::CapturedImage>(
        platform::shrunkImage(*image, targetWidth, targetHeight));
}

std::optional<platform::Rect> windowBounds(const platform::WindowServer& server,
                                           std::uint32_t windowNumber) {
    const auto list = server.windowList(platform::WindowListScope::all);
    if (!list) {
        return std::nullopt;
    }
    for (const auto& entry : *list) {
        if (!entry.number || *entry.number < 0 ||
            *entry.number > std::numeric_limits<std::uint32_t>::max() ||
            static_cast<std::uint32_t>(*entry.number) != windowNumber) {
            continue;
        }
        if (!entry.bounds || !(entry.bounds->size.width > 0.0) ||
            !(entry.bounds->size.height > 0.0)) {
            return std::nullopt;
        }
        return entry.bounds;
    }
    return std::nullopt;
}

int liveWindowCount(const platform::WindowServer& server) {
    const auto list = server.windowList(platform::WindowListScope::all);
    if (!list) {
        return 0;
    }
    int count = 0;
    for (const auto& entry : *list) {
        if (entry.layer == std::int64_t{0} && entry.bounds && entry.bounds->size.width > 1.0 &&
            entry.bounds->size.height > 1.0) {
            ++count;
        }
    }
    return count;
}

bool isStandardWindow(const platform::Accessibility& accessibility,
                      const platform::AccessibilityElement& element) {
    const auto value = accessibility.attribute(element, platform::accessibility_names::subrole);
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text && *text == platform::accessibility_names::standardWindow;
}

} // namespace vorlane::window_capture
