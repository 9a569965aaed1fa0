// Alpha scanning for the drawn part of an image, and the source rectangles that crop to it.
#include "Engine/Layout/OpaqueBounds.h"

#include <algorithm>

namespace vorlane::OpaqueBounds {

// Scans an alpha list row by row for the box around the sufficiently opaque pixels and returns it
// as fractions of the image. The rectangle helpers then scale that box to a size in pixels, which
// need not be the size that was scanned, and can flip it vertically. The functions share no state.
std::optional<platform::Rect> fractionalBounds(std::span<const std::uint8_t> alpha,
                                               std::int64_t width, std::int64_t height,
                                               std::uint8_t threshold) {
    if (width < 1 || height < 1) {
        return std::nullopt;
    }
    const auto columns = static_cast<std::uint64_t>(width);
    const auto rows = static_cast<std::uint64_t>(height);
    // Compared by division, so that a product too large for any list cannot wrap around.
    if (alpha.size() / columns != rows || alpha.size() % columns != 0) {
        return std::nullopt;
    }
    std::optional<std::uint64_t> minX, maxX, minY, maxY;
    for (std::uint64_t y = 0; y < rows; ++y) {
        for (std::uint64_t x = 0; x < columns; ++x) {
            if (alpha[y * columns + x] < threshold) {
                continue;
            }
            minX = minX ? std::min(*minX, x) : x;
            maxX = maxX ? std::max(*maxX, x) : x;
            // Rows are visited in rising order, so the first hit fixes minY and the latest is
            // maxY. Columns start over on each row and need a real min and max.
            minY = minY ? *minY : y;
            maxY = y;
        }
    }
    if (!minX) {
        return std::nullopt;
    }
    const auto w = static_cast<double>(width);
    const auto h = static_cast<double>(height);
    // The maxima are inclusive pixel indices, hence the + 1: in an image 10 wide, columns 2 to 5
    // give x 0.2 and width 0.4.
    return platform::Rect{
        {static_cast<double>(*minX) / w, static_cast<double>(*minY) / h},
        {static_cast<double>(*maxX - *minX + 1) / w, static_cast<double>(*maxY - *minY + 1) / h}};
}

platform::Rect sourceRect(const platform::Rect& fractionalBounds, platform::Size size) {
    const platform::Rect r = fractionalBounds.standardized();
    return {{r.origin.x * size.width, r.origin.y * size.height},
            {r.size.width * size.width, r.size.height * size.height}};
}

platform::Rect topLeftSourceRect(const platform::Rect& fractionalBounds, platform::Size size) {
    const platform::Rect r = sourceRect(fractionalBounds, size);
    // At height 100, a rectangle spanning y 10 to 30 starts at 70 after the flip.
    return {{r.minX(), size.height - r.maxY()}, {r.width(), r.height()}};
}

platform::Size clampedToLongestSide(platform::Size size, double maxSide) {
    const double longest = std::max(size.width, size.height);
    if (maxSide > 0 && maxSide < longest) {
        // 100 × 50 with a maxSide of 40 scales by 0.4 to 40 × 20.
        const double scale = maxSide / longest;
        return {size.width * scale, size.height * scale};
    }
    return size;
}

} // namespace vorlane::OpaqueBounds
