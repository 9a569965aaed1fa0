// The live desktop's windows: the window list and the actions on one window (activate,
// minimize, close, move and resize, full screen, ping), read from and sent over the shared
// cache's connection.
#pragma once

#include "Platform/Desktop/WindowServer.h"
#include "Platform/X11/X11DesktopCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform::x11 {

class X11Windows : public WindowServer {
public:
    explicit X11Windows(X11DesktopCache& cache);

    // Its WM_HINTS input hint and WM_TAKE_FOCUS, as takesInputFocus() reads them.
    std::optional<bool> takesFocus(std::uint32_t window) const override;

    // ---- Window actions (false when the window is unknown or the hint is missing) ----
    // Activates (raises, focuses, un-minimizes) the window, as a pager asks.
    bool activateWindow(std::uint32_t window) override;
    bool iconifyWindow(std::uint32_t window);
    bool minimizeWindow(std::uint32_t window) override { return iconifyWindow(window); }
    // Asks the window to close: _NET_CLOSE_WINDOW, else WM_DELETE_WINDOW.
    bool closeWindow(std::uint32_t window) override;
    // Moves the frame's top-left corner and sizes the client area, in window-server
    // coordinates (origin top left); absent parts stay as they are.
    bool moveResizeWindow(std::uint32_t window, std::optional<Point> frameOrigin,
                          std::optional<Size> clientSize);
    bool setFullScreen(std::uint32_t window, bool fullScreen);
    bool isFullScreen(std::uint32_t window) const;
    bool isMinimized(std::uint32_t window) const;
    // Whether what the cache holds of the window's frame is not where the window rests: it is not
    // shown (unmapped, hidden or shaded), its frame does not hold the whole client (the window
    // manager draws it shrinking to its icon or growing back from it), or within
    // placementSettleTime of the window manager changing a state it places the window for
    // (hidden, full screen, maximized, shaded) or showing it again, when the window's next
    // configure events are that state's doing. Unknown windows are settling.
    bool isSettling(std::uint32_t window) const;
    // Sends _NET_WM_PING; the token the answer will carry, absent when the window does not
    // answer pings.
    std::optional<std::uint32_t> ping(std::uint32_t window);
    // The token of the latest ping the window answered.
    std::optional<std::uint32_t> lastPingAnswered(std::uint32_t window) const;
    // The window the window manager says is active, if any.
    std::optional<std::uint32_t> activeWindow() const;

    std::optional<std::vector<WindowListEntry>> windowList(WindowListScope scope) const override;
    // After every update of the cache that fetched something or told workspace observers of
    // an event.
    std::shared_ptr<Disposable> observeChanges(std::function<void()> handler) override;
    // Tells which client windows this program made for itself (the toolkit knows them, this
    // connection does not): the window list marks them as the program's own. None told, it
    // marks none.
    void setProgramWindows(std::function<bool(std::uint32_t window)> isProgramWindow);

private:
    using Client = X11ClientTable::Client;
    X11DesktopCache& cache_;
    std::uint32_t nextPing_ = 1;
    std::function<bool(std::uint32_t)> isProgramWindow_;
};

} // namespace vorlane::platform::x11
