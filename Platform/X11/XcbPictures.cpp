// Pictures read off the server, each reply freed as soon as it is read.
#include "Platform/X11/XcbPictures.h"

#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/XcbReply.h"

#include <xcb/composite.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <span>
#include <vector>

namespace vorlane::platform::x11 {
namespace {

// Turns the server's little-endian 32-bit pixels (blue, green, red, alpha; the alpha premultiplied
// on ARGB visuals) into RGBA; an opaque source has no alpha worth reading.
void bgraToRgba(const std::uint8_t* data, std::size_t pixels, bool opaque, std::uint8_t* rgba) {
    for (std::size_t index = 0; index < pixels; ++index) {
        const std::uint8_t* pixel = data + index * 4;
        std::uint8_t* out = rgba + index * 4;
        out[0] = pixel[2];
        out[1] = pixel[1];
        out[2] = pixel[0];
        out[3] = opaque ? 255 : pixel[3];
    }
}

} // namespace

XcbPictures::XcbPictures(XcbConnection& connection)
    : owner_(connection), connection_(connection.xcb()) {}

std::optional<CapturedImage> XcbPictures::pixmapImage(WindowID pixmap, WindowID mask,
                                                      int maximumSide) {
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, pixmap), nullptr));
    // The size is checked before any pixel is asked for: the pixmap's owner chose it.
    if (!geometry || !pixmapSizeAccepted(geometry->width, geometry->height, maximumSide)) {
        return std::nullopt;
    }
    const int width = geometry->width;
    const int height = geometry->height;
    const bool bitmap = geometry->depth == 1;
    const auto read = [&](WindowID drawable, bool oneBit) {
        return Reply<xcb_get_image_reply_t>(xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_,
                          oneBit ? XCB_IMAGE_FORMAT_XY_PIXMAP : XCB_IMAGE_FORMAT_Z_PIXMAP, drawable,
                          0, 0, static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), oneBit ? 1u : ~0u),
            nullptr));
    };
    const xcb_setup_t& setup = *xcb_get_setup(connection_);
    const auto bytesOf = [&](const xcb_get_image_reply_t& reply, int depth) {
        return PixmapBytes{
            width,
            height,
            depth,
            std::span<const std::uint8_t>(
                xcb_get_image_data(&reply),
                static_cast<std::size_t>(xcb_get_image_data_length(&reply))),
            setup.bitmap_format_scanline_pad,
            setup.bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST,
        };
    };
    const auto image = read(pixmap, bitmap);
    if (!image) {
        return std::nullopt;
    }
    std::optional<PixmapBytes> shape;
    Reply<xcb_get_image_reply_t> maskImage;
    if (mask != 0) {
        maskImage = read(mask, true);
        if (maskImage) {
            shape = bytesOf(*maskImage, 1);
        }
    }
    return decodePixmap(bytesOf(*image, geometry->depth), shape, maximumSide);
}

bool XcbPictures::ensureComposite() {
    if (composite_) {
        return *composite_;
    }
    Reply<xcb_composite_query_version_reply_t> version(xcb_composite_query_version_reply(
        connection_, xcb_composite_query_version(connection_, 0, 2), nullptr));
    composite_ = version && (version->major_version > 0 || version->minor_version >= 2);
    if (*composite_) {
        // Automatic redirection keeps every top-level window's pixels off screen while it is
        // mapped, and coexists with a compositing manager's own (manual) redirection.
        xcb_composite_redirect_subwindows(connection_, owner_.root(),
                                          XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        xcb_flush(connection_);
    }
    return *composite_;
}

std::optional<CapturedImage> XcbPictures::captureTopLevel(WindowID frame, Rect area, bool opaque) {
    if (!ensureComposite() || area.size.width < 1.0 || area.size.height < 1.0) {
        return std::nullopt;
    }
    const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    Reply<xcb_generic_error_t> named(xcb_request_check(
        connection_, xcb_composite_name_window_pixmap_checked(connection_, frame, pixmap)));
    if (named) {
        // Only a viewable window has a pixmap to name.
        return std::nullopt;
    }
    const auto width = static_cast<std::uint16_t>(area.size.width);
    const auto height = static_cast<std::uint16_t>(area.size.height);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap,
                      static_cast<std::int16_t>(area.origin.x),
                      static_cast<std::int16_t>(area.origin.y), width, height, ~0u),
        &error));
    Reply<xcb_generic_error_t> heldError(error);
    xcb_free_pixmap(connection_, pixmap);
    xcb_flush(connection_);
    if (!image) {
        return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(xcb_get_image_data_length(image.get()));
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // Only 32 bits per pixel (depths 24 and 32 on every server this runs on) is read.
    if (length != pixels * 4) {
        return std::nullopt;
    }
    const std::uint8_t* data = xcb_get_image_data(image.get());
    CapturedImage result;
    result.width = width;
    result.height = height;
    result.rgba.resize(pixels * 4);
    bgraToRgba(data, pixels, opaque, result.rgba.data());
    clearOutsideShape(frame, area, result);
    return result;
}

void XcbPictures::clearOutsideShape(WindowID frame, Rect area, CapturedImage& image) {
    // A shaped window shows only inside its bounding shape. Its pixmap holds something outside
    // too, never its own drawing: on a desktop without a compositing manager, what the screen
    // showed there when it was redirected (the window that covered it). That part is left clear.
    Reply<xcb_shape_query_extents_reply_t> extents(xcb_shape_query_extents_reply(
        connection_, xcb_shape_query_extents(connection_, frame), nullptr));
    if (!extents || !extents->bounding_shaped) {
        return;
    }
    Reply<xcb_shape_get_rectangles_reply_t> shape(xcb_shape_get_rectangles_reply(
        connection_, xcb_shape_get_rectangles(connection_, frame, XCB_SHAPE_SK_BOUNDING), nullptr));
    if (!shape) {
        return;
    }
    const int left = static_cast<int>(area.origin.x);
    const int top = static_cast<int>(area.origin.y);
    std::vector<bool> inside(static_cast<std::size_t>(image.width) * image.height, false);
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(shape.get());
    const int count = xcb_shape_get_rectangles_rectangles_length(shape.get());
    for (int i = 0; i < count; ++i) {
        const int x0 = std::max(0, rectangles[i].x - left);
        const int y0 = std::max(0, rectangles[i].y - top);
        const int x1 = std::min(image.width, rectangles[i].x + rectangles[i].width - left);
        const int y1 = std::min(image.height, rectangles[i].y + rectangles[i].height - top);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                inside[static_cast<std::size_t>(y) * image.width + x] = true;
            }
        }
    }
    for (std::size_t at = 0; at < inside.size(); ++at) {
        if (!inside[at]) {
            std::fill_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(at * 4), 4, 0);
        }
    }
}

} // namespace vorlane::platform::x11
