// How probes act on other applications' windows the way a user would: through the element
// trees (raise, minimize, close, full screen, size and position, menu items, the frontmost
// application) and through posted mouse events, and how they read back what happened. The verbs
// on a window named by its item identity and the settled size read are the live window
// service's own (WindowControl), so a probe drives exactly what the bar does.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Services/WindowControl.h"
#include "Platform/Desktop/Accessibility.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/BlockingPause.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The planted fault of the facade's minimize: it writes nothing, so the window stays shown.
inline constexpr std::string_view facadeMinimizeWritesNothingFault =
    "facade-minimize-writes-nothing";

// One window of another application: its element and its owner's process.
struct ProbeWindowHandle {
    platform::AccessibilityElement element;
    std::int32_t ownerPID = 0;

    bool operator==(const ProbeWindowHandle&) const = default;
};

// Main thread only; nothing throws. Reads answer none, finders none or false, writes the element
// tree's error code: accessibilitySuccess, or accessibilityFailure when the value cannot be made
// or the element refused it. The first element-tree request through a desktop bounds every
// later one by the half-second messaging time-out.
class WindowControlProbeSupport final {
public:
    static constexpr std::int32_t accessibilitySuccess = 0;
    static constexpr std::int32_t accessibilityFailure = -25200;
    // The pauses of a posted click: after the move, and between press and release.
    static constexpr std::chrono::milliseconds clickMoveSettle{120};
    static constexpr std::chrono::milliseconds clickHold{60};

    WindowControlProbeSupport() = delete;

    // ---- Finding windows ----
    // The first element of the application's "AXWindows".
    static std::optional<ProbeWindowHandle> resolveWindow(const LiveDesktop& live,
                                                          std::int32_t ownerPID);
    // The element of "AXWindows" whose window number is `cgWindowID`.
    static std::optional<ProbeWindowHandle>
    resolveWindow(const LiveDesktop& live, std::int32_t ownerPID, std::uint32_t cgWindowID);
    // The first element of "AXWindows" whose "AXFullScreen" the settable query answers true for.
    static std::optional<ProbeWindowHandle> resolveFullscreenableWindow(const LiveDesktop& live,
                                                                        std::int32_t ownerPID);
    static bool windowIsPresent(const LiveDesktop& live, std::int32_t ownerPID);
    // The handle's window number; none when it cannot be told or is 0.
    static std::optional<std::uint32_t> cgWindowID(const LiveDesktop& live,
                                                   const ProbeWindowHandle& handle);

    // ---- Acting on a handle ----
    // Activates the owner (when it runs) with no options, then raise().
    static void activate(const LiveDesktop& live, const ProbeWindowHandle& handle);
    // "AXMinimized" false, "AXRaise", "AXMain" true, each result ignored.
    static void raise(const LiveDesktop& live, const ProbeWindowHandle& handle);
    static void minimize(const LiveDesktop& live, const ProbeWindowHandle& handle);
    // Presses the window's "AXCloseButton"; nothing without one.
    static void close(const LiveDesktop& live, const ProbeWindowHandle& handle);
    static std::int32_t setFullscreen(const LiveDesktop& live, const ProbeWindowHandle& handle,
                                      bool enabled);
    // Sets the owner application's "AXFocusedWindow" to the handle's element.
    static std::int32_t makeWindowFocused(const LiveDesktop& live, const ProbeWindowHandle& handle);
    // Window-server points ("AXSize" is the frame's size, "AXPosition" its top-left corner).
    static std::int32_t setSize(const LiveDesktop& live, const ProbeWindowHandle& handle,
                                platform::Size size);
    static std::int32_t setPosition(const LiveDesktop& live, const ProbeWindowHandle& handle,
                                    platform::Point position);

    // ---- Reading a handle ----
    static std::optional<bool> isMinimized(const LiveDesktop& live,
                                           const ProbeWindowHandle& handle);
    static std::optional<bool> isFullscreen(const LiveDesktop& live,
                                            const ProbeWindowHandle& handle);
    static std::optional<platform::Size> size(const LiveDesktop& live,
                                              const ProbeWindowHandle& handle);
    static std::optional<platform::Point> position(const LiveDesktop& live,
                                                   const ProbeWindowHandle& handle);
    // "subrole=<subrole> title=<title> fullscreenSettable=<true|false> (err <code>)", "nil" for
    // a missing subrole or title; the code is the settable query's own.
    static std::string windowDescription(const LiveDesktop& live, const ProbeWindowHandle& handle);
    // windowDescription() of every element of the application's "AXWindows", in order.
    static std::vector<std::string> allWindowDescriptions(const LiveDesktop& live,
                                                          std::int32_t pid);

    // ---- Applications and the frontmost window ----
    static std::int32_t makeAppFrontmost(const LiveDesktop& live, std::int32_t pid);
    // "window:" + application identifier + ":" + number of the frontmost application's focused
    // window; none without a frontmost application, its identifier, a focused window or a
    // number.
    static std::optional<std::string> frontmostIdentityToken(const LiveDesktop& live);
    // Presses the item titled `itemTitle` in the first menu of the application's menu bar titled
    // `menuTitle` (later menus of that title are not searched); whether the press was taken.
    static bool pressMenuItem(const LiveDesktop& live, std::int32_t pid,
                              const std::string& menuTitle, const std::string& itemTitle);

    // ---- Posted mouse events ----
    // A move to the point, clickMoveSettle, a press, clickHold, a release, in window-server
    // coordinates. An event that cannot be posted is skipped; the pauses happen regardless and
    // block the calling thread. The cursor stays where the click left it.
    static void postLeftClick(const LiveDesktop& live, double x, double y,
                              platform::BlockingPause& pause = *platform::threadPause());
    static void postRightClick(const LiveDesktop& live, double x, double y,
                               platform::BlockingPause& pause = *platform::threadPause());

    // ---- By identity (the live window service's own verbs) ----
    // Whether the identity's window was found (and raised).
    static bool raiseByIdentity(const LiveDesktop& live, const ItemIdentity& identity);
    static void minimizeWindowByIdentity(const LiveDesktop& live, const ItemIdentity& identity);
    static void closeWindowByIdentity(const LiveDesktop& live, const ItemIdentity& identity);
    static void focusWindowByIdentity(const LiveDesktop& live, const ItemIdentity& identity);
    // WindowControl::settledWindowSize: blocks up to half a second through `pause`.
    static std::optional<platform::Size>
    settledWindowSize(const LiveDesktop& live, const platform::AccessibilityElement& element,
                      platform::BlockingPause& pause = *platform::threadPause());
};

} // namespace vorlane
