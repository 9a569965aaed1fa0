// Finding a window's element and acting on it.
#include "Hosting/Services/WindowControl.h"

#include "Platform/Scheduling/MainThread.h"

#include <vector>

namespace vorlane {
namespace {

namespace ax = platform::accessibility_names;

} // namespace

WindowControl::WindowControl(LiveDesktop live) : live_(std::move(live)) {}

std::optional<platform::AccessibilityElement>
WindowControl::windowElement(std::uint32_t windowNumber) {
    const auto owner = live_.windows->ownerPID(windowNumber);
    if (!owner) {
        return std::nullopt;
    }
    const auto survey = live_.windows->surveyAXWindows(*owner);
    if (!survey) {
        return std::nullopt;
    }
    const auto found = survey->elementsByID.find(windowNumber);
    if (found == survey->elementsByID.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<platform::AccessibilityElement>
WindowControl::element(const WindowIdentityParts& parts) {
    const auto& cached = live_.windows->elementCache().elementsByKey;
    const auto found = cached.find(WindowIdentityKey{parts.ownerBundleID, parts.windowNumber});
    if (found != cached.end()) {
        return found->second;
    }
    return windowElement(parts.windowNumber);
}

void WindowControl::minimizeByIdentity(std::string_view token) {
    platform::assertMainThread("WindowControl.minimizeByIdentity");
    const auto parts = WindowIdentity::parse(token);
    const auto found = parts ? element(*parts) : std::nullopt;
    if (found) {
        live_.desktop.accessibility->setAttribute(*found, ax::minimized,
                                                  platform::AccessibilityValue{true});
    }
}

void WindowControl::closeByIdentity(std::string_view token) {
    platform::assertMainThread("WindowControl.closeByIdentity");
    const auto parts = WindowIdentity::parse(token);
    const auto found = parts ? element(*parts) : std::nullopt;
    if (!found) {
        return;
    }
    auto& accessibility = *live_.desktop.accessibility;
    const auto button = accessibility.attribute(*found, ax::closeButton);
    if (button && std::holds_alternative<platform::AccessibilityElement>(*button)) {
        accessibility.performAction(std::get<platform::AccessibilityElement>(*button), ax::press);
    }
}

bool WindowControl::raiseByIdentity(std::string_view token) {
    platform::assertMainThread("WindowControl.raiseByIdentity");
    const auto parts = WindowIdentity::parse(token);
    const auto found = parts ? element(*parts) : std::nullopt;
    if (!found) {
        return false;
    }
    auto& accessibility = *live_.desktop.accessibility;
    accessibility.setAttribute(*found, ax::minimized, platform::AccessibilityValue{false});
    accessibility.performAction(*found, ax::raise);
    accessibility.setAttribute(*found, ax::main, platform::AccessibilityValue{true});
    return true;
}

void WindowControl::focusWindowByIdentity(std::string_view token) {
    platform::assertMainThread("WindowControl.focusWindowByIdentity");
    const auto parts = WindowIdentity::parse(token);
    if (!parts) {
        return;
    }
    const auto owner = live_.windows->ownerPID(parts->windowNumber);
    const auto found = owner ? element(*parts) : std::nullopt;
    if (!found) {
        return;
    }
    auto& accessibility = *live_.desktop.accessibility;
    accessibility.setAttribute(accessibility.applicationElement(*owner), ax::focusedWindow,
                               platform::AccessibilityValue{*found});
}

bool WindowControl::activateOwner(std::uint32_t windowNumber) {
    const auto owner = live_.windows->ownerPID(windowNumber);
    if (!owner || !live_.desktop.workspace->runningApplication(*owner)) {
        return false;
    }
    return live_.desktop.workspace->activate(*owner);
}

} // namespace vorlane
