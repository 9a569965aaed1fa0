// The live desktop on X11: one part per interface, each answering from the one cache that the
// X server's events keep current (X11DesktopCache): the windows (X11Windows), the desktops as
// Spaces and the work area (X11Spaces), the running applications (X11Workspace), the element
// facade made from the window manager's hints (X11Elements), pointer posting
// (X11PointerPoster) and the window and screen pictures (X11WindowCapture, X11ScreenCapture).
// The main loop reads the events as they come and fetches only what changed, so a read costs
// no round trip and a change is known at once. This class only puts the parts together.
#pragma once

#include "Platform/Desktop/DesktopServices.h"
#include "Platform/X11/DesktopEntries.h"
#include "Platform/X11/X11DesktopCache.h"
#include "Platform/X11/X11Elements.h"
#include "Platform/X11/X11PointerPoster.h"
#include "Platform/X11/X11ScreenCapture.h"
#include "Platform/X11/X11Spaces.h"
#include "Platform/X11/X11WindowCapture.h"
#include "Platform/X11/X11Windows.h"
#include "Platform/X11/X11Workspace.h"

#include <memory>

namespace vorlane::platform::x11 {

// Main thread only (the connection is not shared between threads). Made through connect().
class X11Desktop final : public X11DesktopCache,
                         public X11Windows,
                         public X11Spaces,
                         public X11Workspace,
                         public X11Elements,
                         public X11PointerPoster,
                         public X11WindowCapture,
                         public X11ScreenCapture {
public:
    // Connects to the display (DISPLAY when null) and checks that an EWMH window manager runs
    // there; absent otherwise. The installed desktop entries come from `entries` when given
    // (read while the caller did other work), else they are read here.
    static std::shared_ptr<X11Desktop> connect(const char* displayName = nullptr,
                                               DesktopEntriesReadAhead* entries = nullptr);
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Every part, each as the interface it implements.
    DesktopServices services();

private:
    X11Desktop(std::unique_ptr<XcbConnection> connection, DesktopEntries entries);
};

} // namespace vorlane::platform::x11
