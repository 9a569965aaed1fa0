// Pictures between the desktop's captures (premultiplied RGBA bytes) and the UI kit's images
// (premultiplied ARGB words), and the blank placeholder of a cell whose picture is still coming.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"

#include <memory>

namespace vorlane::tower_pictures {

// At one pixel per point; a null image for a capture whose bytes do not match its size.
platform::Image image(const platform::CapturedImage& capture);
// The image's pixels as they are (its scale dropped); null for a null image.
std::shared_ptr<const platform::CapturedImage> capture(const platform::Image& image);
// Fully transparent, each side at least one point.
platform::Image blank(platform::Size size);

} // namespace vorlane::tower_pictures
