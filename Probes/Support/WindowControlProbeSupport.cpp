// Window control for probes over the desktop's element trees and pointer.
#include "Probes/Support/WindowControlProbeSupport.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <cmath>
#include <utility>
#include <variant>

namespace vorlane {
namespace {

namespace ax = platform::accessibility_names;

using Support = WindowControlProbeSupport;

std::int32_t codeOf(bool accepted) {
    return accepted ? Support::accessibilitySuccess : Support::accessibilityFailure;
}

// The application's element, the desktop's messaging time-out set before the first one.
platform::AccessibilityElement applicationElement(const LiveDesktop& live, std::int32_t pid) {
    live.windows->ensureMessagingTimeout();
    return live.desktop.accessibility->applicationElement(pid);
}

std::vector<platform::AccessibilityElement> children(const LiveDesktop& live,
                                                     const platform::AccessibilityElement& element,
                                                     std::string_view name) {
    const auto value = live.desktop.accessibility->attribute(element, name);
    if (!value) {
        return {};
    }
    if (const auto* elements = std::get_if<std::vector<platform::AccessibilityElement>>(&*value)) {
        return *elements;
    }
    return {};
}

std::optional<std::vector<platform::AccessibilityElement>>
childList(const LiveDesktop& live, const platform::AccessibilityElement& element) {
    const auto value = live.desktop.accessibility->attribute(element, ax::children);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* elements = std::get_if<std::vector<platform::AccessibilityElement>>(&*value)) {
        return *elements;
    }
    return std::nullopt;
}

std::vector<platform::AccessibilityElement> windowsOf(const LiveDesktop& live, std::int32_t pid) {
    return children(live, applicationElement(live, pid), ax::windows);
}

template <class T>
std::optional<T> read(const LiveDesktop& live, const platform::AccessibilityElement& element,
                      std::string_view name) {
    const auto value = live.desktop.accessibility->attribute(element, name);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* typed = std::get_if<T>(&*value)) {
        return *typed;
    }
    return std::nullopt;
}

void postClick(const LiveDesktop& live, double x, double y, platform::PostedPointerEvent down,
               platform::PostedPointerEvent up, platform::BlockingPause& pause) {
    const platform::Point at{x, y};
    auto* poster = live.desktop.pointerEvents.get();
    const auto post = [&](platform::PostedPointerEvent event) {
        if (poster) {
            (void)poster->post(event, at);
        }
    };
    post(platform::PostedPointerEvent::moved);
    pause.pause(Support::clickMoveSettle);
    post(down);
    pause.pause(Support::clickHold);
    post(up);
}

} // namespace

std::optional<ProbeWindowHandle> WindowControlProbeSupport::resolveWindow(const LiveDesktop& live,
                                                                          std::int32_t ownerPID) {
    platform::assertMainThread("WindowControlProbeSupport.resolveWindow");
    const auto windows = windowsOf(live, ownerPID);
    if (windows.empty()) {
        return std::nullopt;
    }
    return ProbeWindowHandle{windows.front(), ownerPID};
}

std::optional<ProbeWindowHandle>
WindowControlProbeSupport::resolveWindow(const LiveDesktop& live, std::int32_t ownerPID,
                                         std::uint32_t cgWindowID) {
    platform::assertMainThread("WindowControlProbeSupport.resolveWindow");
    for (const auto& window : windowsOf(live, ownerPID)) {
        if (live.windows->cgWindowID(window) == cgWindowID) {
            return ProbeWindowHandle{window, ownerPID};
        }
    }
    return std::nullopt;
}

std::optional<ProbeWindowHandle>
WindowControlProbeSupport::resolveFullscreenableWindow(const LiveDesktop& live,
                                                       std::int32_t ownerPID) {
    platform::assertMainThread("WindowControlProbeSupport.resolveFullscreenableWindow");
    for (const auto& window : windowsOf(live, ownerPID)) {
        if (live.desktop.accessibility->isAttributeSettable(window, ax::fullScreen) == true) {
            return ProbeWindowHandle{window, ownerPID};
        }
    }
    return std::nullopt;
}

bool WindowControlProbeSupport::windowIsPresent(const LiveDesktop& live, std::int32_t ownerPID) {
    platform::assertMainThread("WindowControlProbeSupport.windowIsPresent");
    return resolveWindow(live, ownerPID).has_value();
}

std::optional<std::uint32_t>
WindowControlProbeSupport::cgWindowID(const LiveDesktop& live, const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.cgWindowID");
    return live.windows->cgWindowID(handle.element);
}

void WindowControlProbeSupport::activate(const LiveDesktop& live, const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.activate");
    if (live.desktop.workspace->runningApplication(handle.ownerPID)) {
        (void)live.desktop.workspace->activate(handle.ownerPID);
    }
    raise(live, handle);
}

void WindowControlProbeSupport::raise(const LiveDesktop& live, const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.raise");
    WindowControl::raise(*live.desktop.accessibility, handle.element);
}

void WindowControlProbeSupport::minimize(const LiveDesktop& live, const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.minimize");
    if (platform::plantedFault(facadeMinimizeWritesNothingFault)) {
        return;
    }
    WindowControl::minimize(*live.desktop.accessibility, handle.element);
}

void WindowControlProbeSupport::close(const LiveDesktop& live, const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.close");
    WindowControl::close(*live.desktop.accessibility, handle.element);
}

std::int32_t WindowControlProbeSupport::setFullscreen(const LiveDesktop& live,
                                                      const ProbeWindowHandle& handle,
                                                      bool enabled) {
    platform::assertMainThread("WindowControlProbeSupport.setFullscreen");
    return codeOf(live.desktop.accessibility->setAttribute(handle.element, ax::fullScreen,
                                                           platform::AccessibilityValue{enabled}));
}

std::int32_t WindowControlProbeSupport::makeWindowFocused(const LiveDesktop& live,
                                                          const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.makeWindowFocused");
    const auto application = applicationElement(live, handle.ownerPID);
    return codeOf(live.desktop.accessibility->setAttribute(
        application, ax::focusedWindow, platform::AccessibilityValue{handle.element}));
}

std::int32_t WindowControlProbeSupport::setSize(const LiveDesktop& live,
                                                const ProbeWindowHandle& handle,
                                                platform::Size size) {
    platform::assertMainThread("WindowControlProbeSupport.setSize");
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) {
        return accessibilityFailure;
    }
    return codeOf(live.desktop.accessibility->setAttribute(handle.element, ax::size,
                                                           platform::AccessibilityValue{size}));
}

std::int32_t WindowControlProbeSupport::setPosition(const LiveDesktop& live,
                                                    const ProbeWindowHandle& handle,
                                                    platform::Point position) {
    platform::assertMainThread("WindowControlProbeSupport.setPosition");
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        return accessibilityFailure;
    }
    return codeOf(live.desktop.accessibility->setAttribute(handle.element, ax::position,
                                                           platform::AccessibilityValue{position}));
}

std::optional<bool> WindowControlProbeSupport::isMinimized(const LiveDesktop& live,
                                                           const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.isMinimized");
    return read<bool>(live, handle.element, ax::minimized);
}

std::optional<bool> WindowControlProbeSupport::isFullscreen(const LiveDesktop& live,
                                                            const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.isFullscreen");
    return read<bool>(live, handle.element, ax::fullScreen);
}

std::optional<platform::Size> WindowControlProbeSupport::size(const LiveDesktop& live,
                                                              const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.size");
    return read<platform::Size>(live, handle.element, ax::size);
}

std::optional<platform::Point>
WindowControlProbeSupport::position(const LiveDesktop& live, const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.position");
    return read<platform::Point>(live, handle.element, ax::position);
}

std::string WindowControlProbeSupport::windowDescription(const LiveDesktop& live,
                                                         const ProbeWindowHandle& handle) {
    platform::assertMainThread("WindowControlProbeSupport.windowDescription");
    const auto subrole = read<std::string>(live, handle.element, ax::subrole);
    const auto title = read<std::string>(live, handle.element, ax::title);
    const auto settable =
        live.desktop.accessibility->isAttributeSettable(handle.element, ax::fullScreen);
    return "subrole=" + subrole.value_or("nil") + " title=" + title.value_or("nil") + " " +
           "fullscreenSettable=" + (settable == true ? "true" : "false") + " (err " +
           std::to_string(settable ? accessibilitySuccess : accessibilityFailure) + ")";
}

std::vector<std::string> WindowControlProbeSupport::allWindowDescriptions(const LiveDesktop& live,
                                                                          std::int32_t pid) {
    platform::assertMainThread("WindowControlProbeSupport.allWindowDescriptions");
    std::vector<std::string> descriptions;
    for (const auto& window : windowsOf(live, pid)) {
        descriptions.push_back(windowDescription(live, ProbeWindowHandle{window, pid}));
    }
    return descriptions;
}

std::int32_t WindowControlProbeSupport::makeAppFrontmost(const LiveDesktop& live,
                                                         std::int32_t pid) {
    platform::assertMainThread("WindowControlProbeSupport.makeAppFrontmost");
    return codeOf(live.desktop.accessibility->setAttribute(
        applicationElement(live, pid), ax::frontmost, platform::AccessibilityValue{true}));
}

std::optional<std::string>
WindowControlProbeSupport::frontmostIdentityToken(const LiveDesktop& live) {
    platform::assertMainThread("WindowControlProbeSupport.frontmostIdentityToken");
    const auto focused = live.windows->focusedWindow();
    if (!focused) {
        return std::nullopt;
    }
    return WindowIdentity::token(focused->second, focused->first);
}

bool WindowControlProbeSupport::pressMenuItem(const LiveDesktop& live, std::int32_t pid,
                                              const std::string& menuTitle,
                                              const std::string& itemTitle) {
    platform::assertMainThread("WindowControlProbeSupport.pressMenuItem");
    const auto bar =
        read<platform::AccessibilityElement>(live, applicationElement(live, pid), ax::menuBar);
    if (!bar) {
        return false;
    }
    const auto menus = childList(live, *bar);
    if (!menus) {
        return false;
    }
    for (const auto& entry : *menus) {
        if (read<std::string>(live, entry, ax::title) != menuTitle) {
            continue;
        }
        // Only the first menu of that title is searched, as a user reads the bar.
        const auto opened = childList(live, entry);
        if (!opened || opened->empty()) {
            return false;
        }
        const auto items = childList(live, opened->front());
        if (!items) {
            return false;
        }
        for (const auto& item : *items) {
            if (read<std::string>(live, item, ax::title) == itemTitle) {
                return live.desktop.accessibility->performAction(item, ax::press);
            }
        }
        return false;
    }
    return false;
}

void WindowControlProbeSupport::postLeftClick(const LiveDesktop& live, double x, double y,
                                              platform::BlockingPause& pause) {
    platform::assertMainThread("WindowControlProbeSupport.postLeftClick");
    postClick(live, x, y, platform::PostedPointerEvent::leftDown,
              platform::PostedPointerEvent::leftUp, pause);
}

void WindowControlProbeSupport::postRightClick(const LiveDesktop& live, double x, double y,
                                               platform::BlockingPause& pause) {
    platform::assertMainThread("WindowControlProbeSupport.postRightClick");
    postClick(live, x, y, platform::PostedPointerEvent::rightDown,
              platform::PostedPointerEvent::rightUp, pause);
}

bool WindowControlProbeSupport::raiseByIdentity(const LiveDesktop& live,
                                                const ItemIdentity& identity) {
    platform::assertMainThread("WindowControlProbeSupport.raiseByIdentity");
    return WindowControl(live).raiseByIdentity(identity.token);
}

void WindowControlProbeSupport::minimizeWindowByIdentity(const LiveDesktop& live,
                                                         const ItemIdentity& identity) {
    platform::assertMainThread("WindowControlProbeSupport.minimizeWindowByIdentity");
    WindowControl(live).minimizeByIdentity(identity.token);
}

void WindowControlProbeSupport::closeWindowByIdentity(const LiveDesktop& live,
                                                      const ItemIdentity& identity) {
    platform::assertMainThread("WindowControlProbeSupport.closeWindowByIdentity");
    WindowControl(live).closeByIdentity(identity.token);
}

void WindowControlProbeSupport::focusWindowByIdentity(const LiveDesktop& live,
                                                      const ItemIdentity& identity) {
    platform::assertMainThread("WindowControlProbeSupport.focusWindowByIdentity");
    WindowControl(live).focusWindowByIdentity(identity.token);
}

std::optional<platform::Size>
WindowControlProbeSupport::settledWindowSize(const LiveDesktop& live,
                                             const platform::AccessibilityElement& element,
                                             platform::BlockingPause& pause) {
    platform::assertMainThread("WindowControlProbeSupport.settledWindowSize");
    return WindowControl::settledWindowSize(*live.desktop.accessibility, element, pause);
}

} // namespace vorlane
