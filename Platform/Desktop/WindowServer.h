// The desktop's window list as the window server reports it: every surface with the few fields
// the bar reads, each one optional so that the rules reading them decide what a missing or
// out-of-range value means.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

// One entry of the window list. Numbers are carried wide (64-bit) so that a value outside the
// range its reader expects reaches that reader instead of being cut on the way.
struct WindowListEntry {
    // 0 is the layer of ordinary application windows.
    std::optional<std::int64_t> layer;
    // The window number: unique on the desktop while the window lives (an X window id on X11).
    std::optional<std::int64_t> number;
    // The process owning the window.
    std::optional<std::int64_t> ownerPID;
    // The application the window belongs to where the desktop tells it window by window (one
    // process may show the windows of several applications); absent: its process's.
    std::optional<std::string> ownerApplicationID;
    std::optional<std::string> name;
    // In the window server's global coordinates: points, origin at the top left of the main
    // display, y growing downwards (unlike the bar's own geometry).
    std::optional<Rect> bounds;
    std::optional<bool> onScreen;
    // 0 none, 1 read-only, 2 read-write.
    std::optional<std::int64_t> sharingState;
    // The order in which the desktop first saw the window, smaller for older: the windows there
    // at start in stacking order (bottom first), then each new one. The window number tells
    // nothing of age (an X window id is reused and not handed out in order).
    std::optional<std::int64_t> firstSeenOrder;
    // Whether the window is one of this program's own (its settings window, an editor, an
    // alert): the bar never counts it among the desktop's windows. Absent where the window
    // server cannot tell.
    std::optional<bool> programWindow;

    bool operator==(const WindowListEntry&) const = default;
};

enum class WindowListScope {
    // Windows on screen now, desktop elements left out.
    onScreen,
    // Every window on every Space, on screen or not (minimized, hidden), desktop elements left
    // out.
    all,
};

// Main thread only; nothing throws.
class WindowServer {
public:
    virtual ~WindowServer() = default;

    // In the window server's order (front to back); absent when the list cannot be read.
    virtual std::optional<std::vector<WindowListEntry>> windowList(WindowListScope scope) const = 0;

    // Calls `handler` on the main thread after the desktop changed (a window mapped, closed,
    // moved, retitled, activated, a desktop switched), once per burst of changes, until the
    // token is disposed. Null where the window server does not tell: its readers poll it.
    virtual std::shared_ptr<Disposable> observeChanges(std::function<void()> handler) {
        (void)handler;
        return nullptr;
    }

    // Acts on a window of the list by its number, as a pager or a task bar asks the window
    // manager: activate (un-minimize, raise and focus it), minimize, close (ask it to). True when
    // the request went out; false where the window is unknown or this window server has no such
    // act, and the caller then acts through the window's accessibility element instead.
    virtual bool activateWindow(std::uint32_t window) {
        (void)window;
        return false;
    }
    virtual bool minimizeWindow(std::uint32_t window) {
        (void)window;
        return false;
    }
    virtual bool closeWindow(std::uint32_t window) {
        (void)window;
        return false;
    }
    // Whether the window becomes the focused one when it is activated; a window that takes no
    // input is only raised. Absent where the window is unknown or the window server cannot tell.
    virtual std::optional<bool> takesFocus(std::uint32_t window) const {
        (void)window;
        return std::nullopt;
    }
};

} // namespace vorlane::platform
