// Pictures read off the server, each reply freed as soon as it is read.
#include "Platform/X11/XcbPictures.h"

#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/XcbReply.h"

#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <utility>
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

// What is left of the parts once `drawn` is taken out of them: each part that meets it gives
// way to up to four pieces around it.
std::vector<Rect> withoutArea(const std::vector<Rect>& parts, Rect drawn) {
    std::vector<Rect> left;
    for (const Rect& part : parts) {
        if (!part.intersects(drawn)) {
            left.push_back(part);
            continue;
        }
        const Rect common = part.intersection(drawn);
        const auto piece = [&](double x0, double y0, double x1, double y1) {
            if (x1 > x0 && y1 > y0) {
                left.push_back(Rect{Point{x0, y0}, Size{x1 - x0, y1 - y0}});
            }
        };
        piece(part.minX(), part.minY(), part.maxX(), common.minY());
        piece(part.minX(), common.maxY(), part.maxX(), part.maxY());
        piece(part.minX(), common.minY(), common.minX(), common.maxY());
        piece(common.maxX(), common.minY(), part.maxX(), common.maxY());
    }
    return left;
}

} // namespace

bool DoubtedWindows::contains(WindowID window) const {
    const std::lock_guard<std::mutex> held(lock_);
    return windows_.contains(window);
}

void DoubtedWindows::set(std::set<WindowID> windows) {
    const std::lock_guard<std::mutex> held(lock_);
    windows_ = std::move(windows);
}

XcbPictures::XcbPictures(XcbConnection& connection, Redirection redirection,
                         std::shared_ptr<platform::BlockingPause> pause)
    : owner_(connection), connection_(connection.xcb()), redirection_(redirection),
      pause_(std::move(pause)) {}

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
    if (*composite_ && redirection_ == Redirection::windows) {
        redirect();
    }
    return *composite_;
}

void XcbPictures::redirect() {
    Reply<xcb_damage_query_version_reply_t> damage(xcb_damage_query_version_reply(
        connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
    const xcb_query_extension_reply_t* damageExtension =
        damage ? xcb_get_extension_data(connection_, &xcb_damage_id) : nullptr;
    const bool followsDamage = damageExtension && damageExtension->present;
    if (followsDamage) {
        owner_.readDamageEvents(damageExtension->first_event);
    }
    const WindowID root = owner_.root();
    // Under a compositing manager every window is redirected already: nothing is copied.
    const bool copied = !owner_.selectionOwned(owner_.atom(Atom::netWmCmS0));
    // The server copies each window's pixels as it redirects it, which holds every other client
    // meanwhile: the windows are redirected a slice at a time from the bottom, each slice under
    // a grab of its own (so that what covers what is read as the server copies it) and at most
    // `sliceArea` pixels large, with the other clients served between slices. A grab asked at
    // once after the last one ended is served before the clients that waited on it (Xvfb held
    // them through all the slices of 250 windows, 130 ms, as one grab), so the thread waits for
    // each slice to be done and then pauses, with nothing of its own left for the server to read.
    constexpr double sliceArea = 1024.0 * 1024.0;
    constexpr auto othersServed = std::chrono::milliseconds(1);
    std::set<WindowID> redirected;
    for (;;) {
        if (!redirected.empty()) {
            // Once the server has answered, it has copied the last slice and let go of the grab:
            // the focus asked is only a round trip, its answer unused.
            (void)owner_.inputFocus();
            pause_->pause(othersServed);
        }
        xcb_grab_server(connection_);
        std::vector<WindowID> windows = owner_.children(root);
        const std::size_t count = windows.size();
        windows.push_back(root);
        const auto placed = owner_.placements(windows);
        const std::optional<WindowPlacement> screen =
            placed.size() > count ? placed[count] : std::nullopt;
        std::vector<std::size_t> slice;
        double area = 0;
        for (std::size_t index = 0; index < count; ++index) {
            // Input-only windows (depth 0) have no pixels to keep.
            if (redirected.contains(windows[index]) || !placed[index] ||
                placed[index]->depth == 0) {
                continue;
            }
            const double pixels = placed[index]->viewable ? placed[index]->rect.size.width *
                                                                placed[index]->rect.size.height
                                                          : 0.0;
            if (!slice.empty() && area + pixels > sliceArea) {
                break;
            }
            slice.push_back(index);
            area += pixels;
        }
        if (slice.empty()) {
            xcb_ungrab_server(connection_);
            break;
        }
        std::vector<std::pair<WindowID, std::vector<Rect>>> uncopied;
        for (const std::size_t index : slice) {
            // A window of another depth than the screen's is redirected already, and its pixmap
            // was never the screen's.
            if (!copied || !screen || !placed[index]->viewable ||
                placed[index]->depth != screen->depth) {
                continue;
            }
            const Rect own = placed[index]->rect;
            std::vector<Rect> foreign = withoutArea({own}, screen->rect);
            for (std::size_t above = index + 1; above < count; ++above) {
                if (placed[above] && placed[above]->viewable && placed[above]->depth != 0 &&
                    placed[above]->rect.intersects(own)) {
                    foreign.push_back(placed[above]->rect.intersection(own));
                }
            }
            for (Rect& part : foreign) {
                part = part.offsetBy(-own.minX(), -own.minY());
            }
            if (!foreign.empty()) {
                uncopied.emplace_back(windows[index], std::move(foreign));
            }
        }
        // Every window's shape in two exchanges with the server, however many there are.
        insideShapes(uncopied);
        std::erase_if(uncopied, [](const auto& window) { return window.second.empty(); });
        for (auto& [window, parts] : uncopied) {
            Doubt doubt;
            doubt.parts = std::move(parts);
            if (followsDamage) {
                // Made before the redirection, so that what the server paints over the exposed
                // parts (a window's background) counts as drawn; its first notice is of what the
                // window shows now, which is not in doubt.
                doubt.damage = xcb_generate_id(connection_);
                xcb_damage_create(connection_, doubt.damage, window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            }
            doubts_[window] = std::move(doubt);
        }
        // Automatic redirection keeps a top-level window's pixels off screen while it is mapped,
        // and coexists with a compositing manager's own (manual) redirection.
        for (const std::size_t index : slice) {
            xcb_composite_redirect_window(connection_, windows[index],
                                          XCB_COMPOSITE_REDIRECT_AUTOMATIC);
            redirected.insert(windows[index]);
        }
        xcb_ungrab_server(connection_);
        xcb_flush(connection_);
    }
    // The windows made from now on are redirected as they come; those redirected above keep
    // the pixmaps they have.
    xcb_composite_redirect_subwindows(connection_, root, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    xcb_flush(connection_);
    tellDoubts();
}

void XcbPictures::insideShapes(std::vector<std::pair<WindowID, std::vector<Rect>>>& windows) {
    // A shaped window never draws outside its shape, and its picture is clear there. Every
    // question is asked before any answer is read.
    std::vector<xcb_shape_query_extents_cookie_t> extentsAsked;
    extentsAsked.reserve(windows.size());
    for (const auto& [window, parts] : windows) {
        extentsAsked.push_back(xcb_shape_query_extents(connection_, window));
    }
    std::vector<std::size_t> shaped;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        Reply<xcb_shape_query_extents_reply_t> extents(
            xcb_shape_query_extents_reply(connection_, extentsAsked[index], nullptr));
        if (extents && extents->bounding_shaped) {
            shaped.push_back(index);
        }
    }
    std::vector<xcb_shape_get_rectangles_cookie_t> shapesAsked;
    shapesAsked.reserve(shaped.size());
    for (const std::size_t index : shaped) {
        shapesAsked.push_back(
            xcb_shape_get_rectangles(connection_, windows[index].first, XCB_SHAPE_SK_BOUNDING));
    }
    for (std::size_t at = 0; at < shaped.size(); ++at) {
        Reply<xcb_shape_get_rectangles_reply_t> shape(
            xcb_shape_get_rectangles_reply(connection_, shapesAsked[at], nullptr));
        if (!shape) {
            continue;
        }
        std::vector<Rect>& parts = windows[shaped[at]].second;
        const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(shape.get());
        const int count = xcb_shape_get_rectangles_rectangles_length(shape.get());
        std::vector<Rect> inside;
        for (const Rect& part : parts) {
            for (int i = 0; i < count; ++i) {
                const Rect piece{Point{double(rectangles[i].x), double(rectangles[i].y)},
                                 Size{double(rectangles[i].width), double(rectangles[i].height)}};
                if (piece.intersects(part)) {
                    inside.push_back(piece.intersection(part));
                }
            }
        }
        parts = std::move(inside);
    }
}

void XcbPictures::drawn(WindowID window, Rect area) {
    const auto found = doubts_.find(window);
    if (found == doubts_.end()) {
        return;
    }
    found->second.parts = withoutArea(found->second.parts, area);
    if (!found->second.parts.empty()) {
        return;
    }
    if (found->second.damage != 0) {
        xcb_damage_destroy(connection_, found->second.damage);
        xcb_flush(connection_);
    }
    doubts_.erase(found);
    tellDoubts();
}

void XcbPictures::topLevelGone(WindowID window) {
    // Its damage went with it.
    if (doubts_.erase(window) != 0) {
        tellDoubts();
    }
}

void XcbPictures::tellDoubts() {
    std::set<WindowID> windows;
    for (const auto& [window, doubt] : doubts_) {
        windows.insert(window);
    }
    shared_->set(std::move(windows));
}

std::optional<CapturedImage> XcbPictures::captureTopLevel(WindowID frame, Rect area, bool opaque) {
    if (!ensureComposite() || area.size.width < 1.0 || area.size.height < 1.0 ||
        doubts_.contains(frame)) {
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
