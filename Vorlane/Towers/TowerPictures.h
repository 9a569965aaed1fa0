// Pictures between the desktop's captures (premultiplied RGBA bytes) and the UI kit's images
// (premultiplied ARGB words), and the blank placeholder of a cell whose picture is still coming.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace vorlane::tower_pictures {

// At one pixel per point; a null image for a capture whose bytes do not match its size.
platform::Image image(const platform::CapturedImage& capture);
// The image's pixels as they are (its scale dropped); null for a null image.
std::shared_ptr<const platform::CapturedImage> capture(const platform::Image& image);
// Fully transparent, each side at least one point.
platform::Image blank(platform::Size size);

// The image of each window's kept picture, made once per picture: every opening of a tower shows
// the capture cache's copy again, and converting it cost as much as drawing the cell. An entry
// serves only the very picture it was made from (a newer capture of the window is converted
// anew), and lasts while that picture is held somewhere; so do the drawings of it scaled into
// cells (`platform::Renderer::keepDrawingsOf`). Main thread only.
class KeptImages {
public:
    // The image of `capture`, which the window `token` keeps; null for a null capture.
    platform::Image image(const std::string& token,
                          const std::shared_ptr<const platform::CapturedImage>& capture);

private:
    struct Entry {
        std::weak_ptr<const platform::CapturedImage> capture;
        platform::Image image;
    };
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace vorlane::tower_pictures
