// The live desktop's element facade: applications, their windows and a window's close button
// as accessibility elements made from the window manager's hints, and other applications' menus
// read over the accessibility bus.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/KeyboardFocus.h"
#include "Platform/X11/X11DesktopCache.h"
#include "Platform/X11/X11Spaces.h"
#include "Platform/X11/X11Windows.h"
#include "Platform/X11/X11Workspace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform::x11 {

class AccessibilityBus;

class X11Elements : public Accessibility, public KeyboardFocusReading {
public:
    explicit X11Elements(X11DesktopCache& cache, X11Windows& windows, X11Spaces& spaces,
                         X11Workspace& workspace);

    // ---- Accessibility ----
    AccessibilityElement applicationElement(std::int32_t pid) override;
    std::optional<AccessibilityValue> attribute(const AccessibilityElement& element,
                                                std::string_view name) const override;
    std::vector<std::string> actionNames(const AccessibilityElement& element) const override;
    bool performAction(const AccessibilityElement& element, std::string_view action) override;
    // A window's "AXMinimized" and "AXMain" (the active-window hint), "AXPosition" and "AXSize"
    // (the move-resize hint; not "AXSize" of a window whose size hints fix it) and
    // "AXFullScreen" (the full-screen state); an application's "AXFocusedWindow" and
    // "AXFrontmost" (the active-window hint).
    std::optional<bool> isAttributeSettable(const AccessibilityElement& element,
                                            std::string_view name) const override;
    // "AXSize" is the frame's size; one the window's size hints do not allow (beyond their
    // maximum on either side, or any other than the size they fix) is refused with no request
    // sent. An
    // application's "AXFocusedWindow" activates that window when it is one of the
    // application's; its "AXFrontmost" set true activates the application.
    bool setAttribute(const AccessibilityElement& element, std::string_view name,
                      const AccessibilityValue& value) override;
    std::optional<std::uint32_t> windowNumber(const AccessibilityElement& element) const override;
    // The active window (_NET_ACTIVE_WINDOW) of a client the desktop knows.
    std::optional<AccessibilityElement> keyboardFocusedWindow() const override;
    // An application element's process, or the process of a window's (or its close button's)
    // client.
    std::optional<std::int32_t> elementOwner(const AccessibilityElement& element) const override;
    void setMessagingTimeout(Duration timeout) override;
    // "AXWindowResized" and "AXWindowMoved" of the application's windows, told after the
    // server's configure events of a window or its frame brought a new size or place into the
    // cache. Null for a process that runs no application here.
    std::shared_ptr<Disposable> observeNotifications(
        std::int32_t pid, std::vector<std::string> names,
        std::function<void(const AccessibilityElement&, std::string_view)> handler) override;
    // Menus of other applications, read over the accessibility bus; made on first use, and
    // shared with the menu-bar readers of services().
    AccessibilityBus& accessibilityBus() const;
    // The bus, made now when it was not yet.
    std::shared_ptr<AccessibilityBus> sharedAccessibilityBus() const;

private:
    using Client = X11ClientTable::Client;

    // The accessibility attributes of an application, a menu element and a window.
    std::optional<AccessibilityValue> applicationAttribute(std::int32_t pid,
                                                           std::string_view name) const;
    std::optional<AccessibilityValue> menuAttribute(const AccessibilityElement& element,
                                                    std::string_view name) const;
    std::optional<AccessibilityValue> windowAttribute(const Client& window,
                                                      std::string_view name) const;

    X11DesktopCache& cache_;
    X11Windows& windows_;
    X11Spaces& spaces_;
    X11Workspace& workspace_;
    mutable std::shared_ptr<AccessibilityBus> bus_;
    std::uint64_t nextObserver_ = 1;
    // The bound on a request to another application (menus over the accessibility bus); the
    // window attributes are answered from the cache and never wait.
    Duration messagingTimeout_{std::chrono::milliseconds(500)};
};

} // namespace vorlane::platform::x11
