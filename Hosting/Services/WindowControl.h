// The verbs on one window named by its item identity ("window:" + application identifier + ":"
// + window number), carried out through the owner's element tree, and the element verbs and the
// settled size read beneath them. The live window and Space services, focus mode and the probes'
// window control all act through these, so a window is found and acted on one way.
#pragma once

#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Scheduling/BlockingPause.h"

#include <chrono>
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
    // How often the settled size read reads again at most, and how long it waits before each.
    static constexpr int settleRereads = 20;
    static constexpr std::chrono::milliseconds settleInterval{25};

    explicit WindowControl(LiveDesktop live);

    // The window a token names: split at ":" into at most three parts, "window" first, a
    // non-empty application identifier, and a decimal window number within 32 bits, which may
    // carry one leading "+". Absent for anything else.
    static std::optional<WindowIdentityParts> parseWindowIdentity(std::string_view token);

    // Sets "AXMinimized" to false, performs "AXRaise" and sets "AXMain" to true, in this order,
    // whatever each answers.
    static void raise(platform::Accessibility& accessibility,
                      const platform::AccessibilityElement& window);
    // Sets "AXMinimized" to true.
    static void minimize(platform::Accessibility& accessibility,
                         const platform::AccessibilityElement& window);
    // Presses the window's "AXCloseButton" when it has one.
    static void close(platform::Accessibility& accessibility,
                      const platform::AccessibilityElement& window);
    // "AXSize" once it stops changing: read, then up to settleRereads times wait settleInterval
    // and read again, answering a read equal to the one before it, the last good one when a
    // read fails, else the last one read. Absent when the first read fails. The waits block
    // the calling thread (up to half a second in all) through `pause`.
    static std::optional<platform::Size>
    settledWindowSize(platform::Accessibility& accessibility,
                      const platform::AccessibilityElement& window, platform::BlockingPause& pause);

    // The first element of the owner's "AXWindows" whose window number is `windowNumber`.
    std::optional<platform::AccessibilityElement> windowElement(std::uint32_t windowNumber);
    // The element of the window a token names: from the element cache under its key, else from
    // its owner's windows; absent when the token does not parse or nothing is found.
    std::optional<platform::AccessibilityElement> identityElement(std::string_view token);
    // minimize() of the token's window.
    void minimizeByIdentity(std::string_view token);
    // close() of the token's window.
    void closeByIdentity(std::string_view token);
    // raise() of the token's window; whether its element was found.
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
