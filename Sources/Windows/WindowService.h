// The window list of the current Space and the verbs on one window, as the item sources reach
// them; the live service reads the desktop, fixtures answer canned windows.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Windows/WindowInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only; nothing fails. The verbs take identities the service itself handed out. An
// implementation may make hide, reveal, move, resize, arrange and newWindow do nothing.
class WindowService {
public:
    virtual ~WindowService() = default;

    // The windows of the current Space in the order the window source lists them. A window whose
    // owner has no application identifier is not listed (see hasOwnerApplication); the sources
    // leave out any that still arrive.
    virtual std::vector<WindowInfo> currentWindows() const = 0;
    // Window identities in focus order, the focused window first.
    virtual std::vector<ItemIdentity> focusOrder() const = 0;
    // A token saying a real capture of the window works now; absent when it does not.
    virtual platform::Task<std::optional<std::string>> captureToken(ItemIdentity window) = 0;
    virtual platform::Task<void> minimize(ItemIdentity window) = 0;
    virtual platform::Task<void> close(ItemIdentity window) = 0;
    // Brings the window forward and activates its application, switching Space first when the
    // window lives elsewhere.
    virtual platform::Task<void> raise(ItemIdentity window) = 0;
    virtual platform::Task<void> hide(ItemIdentity window) = 0;
    virtual platform::Task<void> reveal(ItemIdentity window) = 0;
    virtual platform::Task<void> move(ItemIdentity window, platform::Point origin) = 0;
    virtual platform::Task<void> resize(ItemIdentity window, platform::Size size) = 0;
    virtual platform::Task<void> arrange(ItemIdentity window, platform::Rect frame) = 0;
    virtual platform::Task<void> newWindow(ItemIdentity window) = 0;
    // Whether the window becomes the active one when it is raised; a window that takes no input
    // (an ornament, a clock) is only brought forward. A service that cannot tell answers true,
    // as this default does.
    virtual bool takesFocus(const ItemIdentity& window) const {
        (void)window;
        return true;
    }
};

} // namespace vorlane
