#include "Probes/Kit/FilesWindowProbeSupport.h"

#include "Platform/Scheduling/MainThread.h"

#include <optional>
#include <string_view>
#include <variant>

namespace vorlane::probes {

namespace ax = platform::accessibility_names;

namespace {

// The windows of the application, the time-out set first.
std::vector<platform::AccessibilityElement> windowsOf(const platform::DesktopServices& desktop,
                                                      const std::string& bundleID) {
    if (!desktop.workspace || !desktop.accessibility) {
        return {};
    }
    desktop.accessibility->setMessagingTimeout(FilesWindowProbeSupport::messagingTimeout);
    for (const auto& application : desktop.workspace->runningApplications()) {
        if (application.bundleID != bundleID) {
            continue;
        }
        auto& accessibility = *desktop.accessibility;
        const auto value =
            accessibility.attribute(accessibility.applicationElement(application.pid), ax::windows);
        if (!value) {
            return {};
        }
        if (const auto* elements =
                std::get_if<std::vector<platform::AccessibilityElement>>(&*value)) {
            return *elements;
        }
        return {};
    }
    return {};
}

std::optional<std::string> titleOf(const platform::Accessibility& accessibility,
                                   const platform::AccessibilityElement& window) {
    const auto value = accessibility.attribute(window, ax::title);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&*value)) {
        return *text;
    }
    return std::nullopt;
}

} // namespace

std::vector<platform::AccessibilityElement>
FilesWindowProbeSupport::axWindows(const platform::DesktopServices& desktop,
                                   const std::string& bundleID) {
    platform::assertMainThread("FilesWindowProbeSupport.axWindows");
    return windowsOf(desktop, bundleID);
}

std::vector<std::string>
FilesWindowProbeSupport::axWindowTitles(const platform::DesktopServices& desktop,
                                        const std::string& bundleID) {
    platform::assertMainThread("FilesWindowProbeSupport.axWindowTitles");
    std::vector<std::string> titles;
    for (const auto& window : windowsOf(desktop, bundleID)) {
        if (auto title = titleOf(*desktop.accessibility, window)) {
            titles.push_back(std::move(*title));
        }
    }
    return titles;
}

bool FilesWindowProbeSupport::closeAXWindowTitled(const platform::DesktopServices& desktop,
                                                  const std::string& title,
                                                  const std::string& bundleID) {
    platform::assertMainThread("FilesWindowProbeSupport.closeAXWindowTitled");
    for (const auto& window : windowsOf(desktop, bundleID)) {
        if (titleOf(*desktop.accessibility, window) != title) {
            continue;
        }
        const auto button = desktop.accessibility->attribute(window, ax::closeButton);
        if (!button) {
            return false;
        }
        const auto* element = std::get_if<platform::AccessibilityElement>(&*button);
        return element != nullptr && desktop.accessibility->performAction(*element, ax::press);
    }
    return false;
}

} // namespace vorlane::probes
