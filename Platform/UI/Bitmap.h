// Pixels the kit draws and reads back: premultiplied 32-bit ARGB words, rows from the top down,
// with the scale that maps the image's points to its pixels.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vorlane::platform {

struct Bitmap {
    int width = 0;  // pixels
    int height = 0; // pixels
    double scale = 1.0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, premultiplied, row-major from the top

    static Bitmap blank(int width, int height, double scale);

    bool isEmpty() const { return width <= 0 || height <= 0; }
    Size pointSize() const { return {width / scale, height / scale}; }
    std::uint32_t pixel(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    void setPixel(int x, int y, std::uint32_t argb) { pixels[std::size_t(y) * width + x] = argb; }
    // The pixel under a point given bottom-left with y up, in points; 0 outside the bitmap.
    std::uint32_t pixelAtPoint(Point point) const;

    bool operator==(const Bitmap&) const = default;
};

// An image the kit can show: pixels with their scale. A template image is a shape: only its
// alpha counts, and whoever shows it tints it.
class Image {
public:
    Image() = default;
    explicit Image(Bitmap bitmap, bool isTemplate = false);

    bool isNull() const { return !bitmap_ || bitmap_->isEmpty(); }
    Size size() const { return bitmap_ ? bitmap_->pointSize() : Size{}; }
    bool isTemplate() const { return isTemplate_; }
    const Bitmap& bitmap() const;

    bool operator==(const Image& other) const {
        return bitmap_ == other.bitmap_ && isTemplate_ == other.isTemplate_;
    }

private:
    std::shared_ptr<const Bitmap> bitmap_;
    bool isTemplate_ = false;
};

// Channel helpers for 0xAARRGGBB words.
inline int alphaOf(std::uint32_t argb) {
    return int(argb >> 24);
}
inline int redOf(std::uint32_t argb) {
    return int((argb >> 16) & 0xFF);
}
inline int greenOf(std::uint32_t argb) {
    return int((argb >> 8) & 0xFF);
}
inline int blueOf(std::uint32_t argb) {
    return int(argb & 0xFF);
}

} // namespace vorlane::platform
