// Bitmaps and images.
#include "Platform/UI/Bitmap.h"

#include <cmath>

namespace vorlane::platform {

Bitmap Bitmap::blank(int width, int height, double scale) {
    Bitmap bitmap;
    bitmap.width = width > 0 ? width : 0;
    bitmap.height = height > 0 ? height : 0;
    bitmap.scale = scale > 0.0 ? scale : 1.0;
    bitmap.pixels.assign(std::size_t(bitmap.width) * std::size_t(bitmap.height), 0u);
    return bitmap;
}

std::uint32_t Bitmap::pixelAtPoint(Point point) const {
    const double px = std::floor(point.x * scale);
    const double py = std::floor(height - point.y * scale);
    if (!(px >= 0 && px < width && py >= 0 && py < height)) {
        return 0;
    }
    return pixel(int(px), int(py));
}

Image::Image(Bitmap bitmap, bool isTemplate)
    : bitmap_(std::make_shared<const Bitmap>(std::move(bitmap))), isTemplate_(isTemplate) {}

const Bitmap& Image::bitmap() const {
    static const Bitmap empty;
    return bitmap_ ? *bitmap_ : empty;
}

} // namespace vorlane::platform
