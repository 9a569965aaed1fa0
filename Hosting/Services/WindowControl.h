// The verbs on one window named by its item identity ("window:" + application identifier + ":"
// + window number), carried out through the owner's element tree, and the small readings of an
// identity and a capture that the window and Space services share.
#pragma once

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

struct WindowIdentityParts {
    std::string ownerBundleID;
    std::uint32_t windowNumber = 0;

    bool operator==(const WindowIdentityParts&) const = default;
};

// Exactly three ":"-separated parts (empty parts kept): "window", a non-empty application
// identifier, a decimal 32-bit window number.
std::optional<WindowIdentityParts> parseWindowIdentity(std::string_view token);
std::string windowIdentityToken(std::string_view ownerBundleID, std::uint32_t windowNumber);
// The number a capture takes: the parts split at ":" with empty ones dropped, at least three, the
// first "window", the last a decimal 32-bit number.
std::optional<std::uint32_t> captureWindowNumber(std::string_view token);
// Whether some sample of a 32 x 32 grid over the picture is not fully transparent; false for a
// picture whose bytes do not match its size.
bool hasRealContent(const platform::CapturedImage& image);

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
