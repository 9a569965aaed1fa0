// Conversions between captured pictures and images.
#include "Vorlane/Towers/TowerPictures.h"

#include "Platform/UI/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorlane::tower_pictures {

platform::Image image(const platform::CapturedImage& capture) {
    if (capture.width <= 0 || capture.height <= 0 ||
        capture.rgba.size() != std::size_t(capture.width) * std::size_t(capture.height) * 4) {
        return {};
    }
    platform::Bitmap bitmap = platform::Bitmap::blank(capture.width, capture.height, 1.0);
    for (std::size_t index = 0; index < bitmap.pixels.size(); ++index) {
        const std::uint8_t* pixel = capture.rgba.data() + index * 4;
        bitmap.pixels[index] = std::uint32_t{pixel[3]} << 24 | std::uint32_t{pixel[0]} << 16 |
                               std::uint32_t{pixel[1]} << 8 | std::uint32_t{pixel[2]};
    }
    return platform::Image(std::move(bitmap));
}

std::shared_ptr<const platform::CapturedImage> capture(const platform::Image& image) {
    if (image.isNull()) {
        return nullptr;
    }
    const platform::Bitmap& bitmap = image.bitmap();
    auto picture = std::make_shared<platform::CapturedImage>();
    picture->width = bitmap.width;
    picture->height = bitmap.height;
    picture->rgba.resize(bitmap.pixels.size() * 4);
    for (std::size_t index = 0; index < bitmap.pixels.size(); ++index) {
        const std::uint32_t argb = bitmap.pixels[index];
        std::uint8_t* pixel = picture->rgba.data() + index * 4;
        pixel[0] = std::uint8_t(platform::redOf(argb));
        pixel[1] = std::uint8_t(platform::greenOf(argb));
        pixel[2] = std::uint8_t(platform::blueOf(argb));
        pixel[3] = std::uint8_t(platform::alphaOf(argb));
    }
    return picture;
}

platform::Image blank(platform::Size size) {
    const int width = std::max(1, int(std::ceil(std::max(1.0, size.width))));
    const int height = std::max(1, int(std::ceil(std::max(1.0, size.height))));
    return platform::Image(platform::Bitmap::blank(width, height, 1.0));
}

platform::Image KeptImages::image(const std::string& token,
                                  const std::shared_ptr<const platform::CapturedImage>& capture) {
    if (!capture) {
        return {};
    }
    if (const auto found = entries_.find(token);
        found != entries_.end() && found->second.capture.lock() == capture) {
        return found->second.image;
    }
    // Pictures the cache has let go of are never asked for again.
    std::erase_if(entries_, [](const auto& entry) { return entry.second.capture.expired(); });
    platform::Image converted = tower_pictures::image(*capture);
    // Each opening shows the picture in new cells: scaled into a cell once, it is drawn from that
    // scaling again while the capture is held.
    platform::Renderer::keepDrawingsOf(converted, capture);
    entries_[token] = Entry{capture, converted};
    return converted;
}

} // namespace vorlane::tower_pictures
