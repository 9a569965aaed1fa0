// The verbs on one window named by its item identity ("window:" + application identifier + ":"
// + window number, read by WindowIdentity::parse), carried out through the owner's element tree.
#pragma once

#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Desktop/DesktopServices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// What the live services read and act through: the desktop's building blocks and the one
// window and Space enumeration of the program (shared, so the element cache is shared).
struct LiveDesktop {
    platform::DesktopServices desktop;
    std::shared_ptr<WindowEnumeration> windows;
    std::shared_ptr<SpaceEnumeration> spaces;
};

// Main thread only; nothing throws, and a verb whose window cannot be found does nothing.
class WindowControl final {
public:
    explicit WindowControl(LiveDesktop live);

    // The element whose window number is `windowNumber`, searched in its owner's "AXWindows".
    std::optional<platform::AccessibilityElement> windowElement(std::uint32_t windowNumber);
    // Sets "AXMinimized" to true.
    void minimizeByIdentity(std::string_view token);
    // Presses the window's "AXCloseButton" when it has one.
    void closeByIdentity(std::string_view token);
    // Un-minimizes, raises and makes the window main; whether its element was found.
    bool raiseByIdentity(std::string_view token);
    // Makes the window its owner's focused window.
    void focusWindowByIdentity(std::string_view token);
    // Activates the application owning the window; whether the desktop took it.
    bool activateOwner(std::uint32_t windowNumber);

private:
    // From the element cache under its key, else from a search of the owner's windows.
    std::optional<platform::AccessibilityElement> element(const WindowIdentityParts& parts);

    LiveDesktop live_;
};

} // namespace vorlane
