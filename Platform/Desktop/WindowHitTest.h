// Which window the window server hands a pointer event at a point to, read as its stack stands:
// the topmost top-level window whose input region holds the point. A reading may pass over one
// given window as though it were not there, so that a window which takes the pointer itself (a
// strip that watches it come in) does not hide what lies beneath it.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane::platform {

// One top-level window as a hit test reads it from a stack.
struct HitTestWindow {
    std::uint64_t window = 0;
    // Window-server coordinates, as windowAt's point.
    Rect frame;
    // Mapped and shown; a window that is not takes no pointer event.
    bool viewable = false;
    // Where in the window (its own coordinates: top left, y down) a pointer event goes to it;
    // none: the whole window, empty: nowhere (the pointer goes through to what lies beneath).
    std::optional<std::vector<Rect>> inputRegion;

    bool operator==(const HitTestWindow&) const = default;
};

// Main thread only; nothing throws.
class WindowHitTest {
public:
    virtual ~WindowHitTest() = default;

    // The number of the top-level window (a window manager's frame, where it put one around a
    // window) that takes a pointer event at `displayPoint` (window-server coordinates: origin at
    // the top left of the primary screen, y down), passing over the top-level window that holds
    // `passingOver` when one is given; the root's own number when no window takes it. None when
    // the stack cannot be read.
    virtual std::optional<std::uint64_t> windowAt(Point displayPoint,
                                                  std::optional<std::uint64_t> passingOver) = 0;
    // The top-level window that holds the window: the frame around it, or the window itself.
    // None when the window is unknown.
    virtual std::optional<std::uint64_t> topLevelOf(std::uint64_t window) = 0;
};

} // namespace vorlane::platform
