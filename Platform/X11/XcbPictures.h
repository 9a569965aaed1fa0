// The pictures read off the server: a pixmap's pixels (an icon, the root's background) and a
// top-level window's own drawing, which the composite extension keeps off screen. One of these
// per connection redirects the windows once, the first time a window's drawing is asked for.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/X11/XcbConnection.h"

#include <optional>

namespace vorlane::platform::x11 {

class XcbPictures final {
public:
    // Over a connection that outlives this.
    explicit XcbPictures(XcbConnection& connection);

    // The pixels of a pixmap (an icon of WM_HINTS) as premultiplied RGBA; a 1-bit one is black
    // on white. Where `mask` (a 1-bit pixmap of the same size) is 0 the pixels are
    // clear. Absent when the pixmap is gone, of a depth not read here, or has a side longer
    // than `maximumSide` (checked before any pixel is asked for).
    std::optional<CapturedImage> pixmapImage(WindowID pixmap, WindowID mask, int maximumSide);
    // Names the off-screen pixmap the composite extension keeps for a top-level window and
    // reads `area` of it (window-relative pixels), clear outside the window's shape. Absent when
    // the window is not viewable, the extension is missing or the read fails. `opaque` forces
    // alpha to 255 (24-bit windows) inside the shape.
    std::optional<CapturedImage> captureTopLevel(WindowID frame, Rect area, bool opaque);

private:
    bool ensureComposite();
    // Clears the pixels of a picture of `area` of a top-level window that lie outside the
    // window's bounding shape; nothing for an unshaped window.
    void clearOutsideShape(WindowID frame, Rect area, CapturedImage& image);

    XcbConnection& owner_;
    xcb_connection_t* connection_;
    // Whether the extension is there, asked once; the redirection is made with the answer.
    std::optional<bool> composite_;
};

} // namespace vorlane::platform::x11
