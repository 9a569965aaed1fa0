// The pictures read off the server: a pixmap's pixels (an icon, the root's background) and a
// top-level window's own drawing, which the composite extension keeps off screen. The desktop's
// connection redirects the windows once, the first time a window's drawing is asked for.
//
// The pixmap the server makes for a window already on screen when it is redirected starts as a
// copy of the screen there: other windows' pixels where they covered it, and nothing where the
// window lay off the screen. The window is asked to draw those parts again, and some programs
// never do. Such a window is in doubt until it has drawn over every one of those parts (its
// damage tells), and has no picture until then.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/BlockingPause.h"
#include "Platform/X11/XcbConnection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace vorlane::platform::x11 {

// The windows in doubt, as a stream's thread reads them beside the desktop's.
class DoubtedWindows final {
public:
    bool contains(WindowID window) const;
    void set(std::set<WindowID> windows);

private:
    mutable std::mutex lock_;
    std::set<WindowID> windows_;
};

class XcbPictures final {
public:
    // Whether these pictures redirect the top-level windows (the desktop's own connection), or
    // only read windows redirected already (a stream's connection beside the desktop's).
    enum class Redirection { windows, none };

    // Over a connection that outlives this. `pause` holds the redirecting thread between the
    // slices of the first redirection, so the server serves the other clients it kept waiting.
    explicit XcbPictures(XcbConnection& connection, Redirection redirection = Redirection::none,
                         std::shared_ptr<platform::BlockingPause> pause = platform::threadPause());

    // The pixels of a pixmap (an icon of WM_HINTS) as premultiplied RGBA; a 1-bit one is black
    // on white. Where `mask` (a 1-bit pixmap of the same size) is 0 the pixels are
    // clear. Absent when the pixmap is gone, of a depth not read here, or has a side longer
    // than `maximumSide` (checked before any pixel is asked for).
    std::optional<CapturedImage> pixmapImage(WindowID pixmap, WindowID mask, int maximumSide);
    // Names the off-screen pixmap the composite extension keeps for a top-level window and
    // reads `area` of it (window-relative pixels), clear outside the window's shape. Absent when
    // the window is not viewable or is in doubt, the extension is missing or the read fails.
    // `opaque` forces alpha to 255 (24-bit windows) inside the shape.
    std::optional<CapturedImage> captureTopLevel(WindowID frame, Rect area, bool opaque);

    // The desktop's events: a window in doubt drew over `area` (window-relative pixels), a
    // top-level window went.
    void drawn(WindowID window, Rect area);
    void topLevelGone(WindowID window);
    // Redirects the windows now, if they are not yet (before a stream reads them).
    void redirectWindows() { (void)ensureComposite(); }
    // The windows in doubt, for the streams' threads.
    std::shared_ptr<const DoubtedWindows> doubtedWindows() const { return shared_; }

private:
    bool ensureComposite();
    // Redirects the top-level windows a slice at a time, each slice with the server grabbed so
    // that what covers what is read as the server copies it, and follows the damage of each
    // window whose copy was not its own.
    void redirect();
    void tellDoubts();
    // Each window's parts (window-relative) cut to its bounding shape, when it has one.
    void insideShapes(std::vector<std::pair<WindowID, std::vector<Rect>>>& windows);
    // Clears the pixels of a picture of `area` of a top-level window that lie outside the
    // window's bounding shape; nothing for an unshaped window.
    void clearOutsideShape(WindowID frame, Rect area, CapturedImage& image);

    XcbConnection& owner_;
    xcb_connection_t* connection_;
    // Whether the extension is there, asked once; the redirection is made with the answer.
    std::optional<bool> composite_;
    Redirection redirection_;
    std::shared_ptr<platform::BlockingPause> pause_;
    struct Doubt {
        std::uint32_t damage = 0;
        // What the window has still to draw, window-relative.
        std::vector<Rect> parts;
    };
    std::map<WindowID, Doubt> doubts_;
    std::shared_ptr<DoubtedWindows> shared_ = std::make_shared<DoubtedWindows>();
};

} // namespace vorlane::platform::x11
