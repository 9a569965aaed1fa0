// The program's windows that ask to stay above the others, kept there while no window manager
// runs: nobody else honours _NET_WM_STATE_ABOVE then, and a window mapped or raised later (or one
// a window manager's end handed back to the root over the bar) would cover them.
#pragma once

#include "Platform/X11/SelectionFollowing.h"
#include "Platform/X11/XcbConnection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

struct xcb_connection_t;

namespace vorlane::platform::x11 {

class UnmanagedStacking {
public:
    // Over the toolkit's connection, on which the program's windows are made.
    UnmanagedStacking(XcbConnection& connection, xcb_connection_t* toolkit);
    ~UnmanagedStacking();
    UnmanagedStacking(const UnmanagedStacking&) = delete;
    UnmanagedStacking& operator=(const UnmanagedStacking&) = delete;

    // Whether the program's top-level window asks to stay above the others.
    void declare(WindowID window, bool above);
    void destroyed(WindowID window);
    // Each of the toolkit's events: the window manager's selection changing owner.
    void heard(const void* event);
    // The windows stacked over the root changed: they are looked at once the toolkit is done
    // with the burst.
    void stackingChanged();
    // Whether the changes of the root's stacking are wanted now: no window manager runs and a
    // window asks to stay above.
    bool followsStacking();

private:
    // Whether a window manager owns the screen's WM_S0 selection: asked once and followed
    // through the XFixes extension's notices; asked each time where the server has no XFixes.
    bool managerRuns();
    void followManager();
    // Raises each window that asks to stay above over the topmost other program's window that a
    // window manager would manage (override-redirect ones, a menu, a notification, a screen
    // locker, stay over it, as they would under a manager).
    void restack();

    XcbConnection& connection_;
    xcb_connection_t* toolkit_ = nullptr;
    std::set<WindowID> above_;
    std::uint32_t managerSelection_ = 0;
    bool managerFollowed_ = false;
    std::optional<bool> managerRuns_;
    FollowedSelection manager_;
    bool restackPosted_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorlane::platform::x11
