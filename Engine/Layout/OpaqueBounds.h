// The part of an image that is actually drawn, found from its alpha values, as a source rectangle
// for cropping icons; and a size scaled down to a longest side.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vorlane::OpaqueBounds {

// The bounds of the pixels whose alpha is at least `threshold`, in fractions of the image (0 … 1
// on both axes, rows counted from row 0 of the alpha list). None for an empty image, an alpha
// list whose length is not width × height, or no such pixel.
std::optional<platform::Rect> fractionalBounds(std::span<const std::uint8_t> alpha,
                                               std::int64_t width, std::int64_t height,
                                               std::uint8_t threshold);

// The fractional rectangle in pixels of `size`, rows running the same way as the alpha rows.
platform::Rect sourceRect(const platform::Rect& fractionalBounds, platform::Size size);
// The same rectangle measured from the opposite vertical edge of the image.
platform::Rect topLeftSourceRect(const platform::Rect& fractionalBounds, platform::Size size);

// Scaled down so that its longer side is `maxSide`; never enlarged, and a `maxSide` of 0 or
// below sets no limit.
platform::Size clampedToLongestSide(platform::Size size, double maxSide);

} // namespace vorlane::OpaqueBounds
