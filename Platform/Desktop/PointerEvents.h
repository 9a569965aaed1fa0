// Mouse events posted to the desktop as though the user made them with the real pointer: they
// move the cursor and reach whatever window lies under it, ours or another program's.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <string_view>

namespace vorlane::platform {

enum class PostedPointerEvent {
    moved,
    leftDown,
    leftUp,
    rightDown,
    rightUp,
};

std::string_view toString(PostedPointerEvent event);

// Main thread only; nothing throws.
class PointerEventPoster {
public:
    virtual ~PointerEventPoster() = default;

    // `at` is in the window server's global coordinates (points, origin at the top left of the
    // main display). Whether the event went out: false when it cannot be made (a point that is
    // not finite, a desktop without a way to post).
    virtual bool post(PostedPointerEvent event, Point at) = 0;
};

} // namespace vorlane::platform
