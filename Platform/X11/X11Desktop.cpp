// The live X11 desktop: its parts made over one cache, and the check that a window manager runs.
#include "Platform/X11/X11Desktop.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/X11/X11MenuBarAccess.h"
#include "Platform/X11/XcbConnection.h"

#include <string>
#include <utility>

namespace vorlane::platform::x11 {

std::shared_ptr<X11Desktop> X11Desktop::connect(const char* displayName,
                                                DesktopEntriesReadAhead* entries) {
    auto connection = XcbConnection::open(displayName);
    if (!connection) {
        return nullptr;
    }
    // An EWMH window manager names a check window on the root that names itself; one that ended
    // leaves the root naming a window that is gone.
    const auto check = connection->properties(
        {PropertyRequest{connection->root(), connection->atom(Atom::netSupportingWmCheck)}});
    const auto checkWindow = check[0] ? check[0]->firstCardinal() : std::nullopt;
    bool managed = checkWindow && *checkWindow != 0;
    if (managed) {
        const auto self = connection->properties(
            {PropertyRequest{*checkWindow, connection->atom(Atom::netSupportingWmCheck)}});
        managed = self[0] && self[0]->firstCardinal() == checkWindow;
    }
    std::shared_ptr<X11Desktop> desktop(
        new X11Desktop(std::move(connection), entries ? entries->take() : DesktopEntries()));
    desktop->withoutWindowManager_ = !managed;
    if (displayName) {
        desktop->displayName_ = std::string(displayName);
    }
    desktop->processEvents();
    if (debugLogEnabled()) {
        std::string missing;
        for (const auto& name : desktop->missingHints()) {
            missing += missing.empty() ? name : ", " + name;
        }
        if (!managed) {
            debugLog("X11 desktop: no window manager runs; the windows are the server's "
                     "top-level ones");
        } else if (!missing.empty()) {
            debugLog([&] { return "X11 desktop: the window manager lacks " + missing; });
        }
    }
    return desktop;
}

DesktopServices X11Desktop::services() {
    const auto self = std::static_pointer_cast<X11Desktop>(shared_from_this());
    return DesktopServices{self, self, self,
                           self, self, std::make_shared<X11MenuBarAccess>(sharedAccessibilityBus()),
                           self, self};
}

// The parts are given the cache (the first base, made already) and the parts they call.
X11Desktop::X11Desktop(std::unique_ptr<XcbConnection> connection, DesktopEntries entries)
    : X11DesktopCache(std::move(connection), std::move(entries)),
      X11Windows(static_cast<X11DesktopCache&>(*this)),
      X11Spaces(static_cast<X11DesktopCache&>(*this)),
      X11Workspace(static_cast<X11DesktopCache&>(*this), *this),
      X11Elements(static_cast<X11DesktopCache&>(*this), *this, *this, *this),
      X11PointerPoster(static_cast<X11DesktopCache&>(*this)),
      X11WindowCapture(static_cast<X11DesktopCache&>(*this)),
      X11ScreenCapture(static_cast<X11DesktopCache&>(*this)) {}

X11Desktop::~X11Desktop() = default;

} // namespace vorlane::platform::x11
