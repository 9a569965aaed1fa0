// Mouse events posted to the desktop as though the user made them with the real pointer: they
// move the cursor and reach whatever window lies under it, ours or another program's.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <memory>
#include <optional>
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

// The same from any thread, for a gesture posted from a thread of its own that waits between its
// events while the main thread receives them (a drag runs its own event loop there). Each call
// waits for the window server; calls from several threads are taken one at a time. Nothing
// throws.
class ThreadedPointerEventPoster {
public:
    virtual ~ThreadedPointerEventPoster() = default;

    // As PointerEventPoster::post.
    virtual bool post(PostedPointerEvent event, Point at) = 0;
    // Where the pointer is, in the window server's global coordinates; none when it cannot be
    // read.
    virtual std::optional<Point> pointerLocation() = 0;
};

// Main thread only; nothing throws.
class PointerEventPoster {
public:
    virtual ~PointerEventPoster() = default;

    // A poster for other threads, over a connection of its own; null where the desktop has none.
    virtual std::shared_ptr<ThreadedPointerEventPoster> threadedPoster() { return nullptr; }

    // `at` is in the window server's global coordinates (points, origin at the top left of the
    // main display). Whether the event went out: false when it cannot be made (a point that is
    // not finite, a desktop without a way to post).
    virtual bool post(PostedPointerEvent event, Point at) = 0;
};

} // namespace vorlane::platform
