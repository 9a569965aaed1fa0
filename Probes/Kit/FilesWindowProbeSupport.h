// The windows of another application as its element tree lists them, for probes that check what
// the file manager (or the editor) opened: their elements, their titles, and closing one by its
// title. Every read is bounded by the messaging time-out, so an application that hangs holds a
// probe for half a second at most, never for the desktop's default wait.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Scheduling/Clock.h"

#include <chrono>
#include <string>
#include <vector>

namespace vorlane::probes {

// Main thread only; nothing throws: every failure answers an empty list or false.
class FilesWindowProbeSupport final {
public:
    FilesWindowProbeSupport() = delete;

    // Set before the first read of every call.
    static constexpr platform::Duration messagingTimeout = std::chrono::milliseconds(500);

    // The "AXWindows" of the first running application with the identifier, in the order it
    // lists them; empty when none runs or the list cannot be read as elements.
    static std::vector<platform::AccessibilityElement>
    axWindows(const platform::DesktopServices& desktop, const std::string& bundleID);
    // The "AXTitle" of each of those windows in the same order, leaving out windows whose title
    // does not read as text.
    static std::vector<std::string> axWindowTitles(const platform::DesktopServices& desktop,
                                                   const std::string& bundleID);
    // Presses the "AXCloseButton" of the first of those windows whose title is exactly `title`;
    // whether the press was taken. No application, no such window or no close button: false.
    static bool closeAXWindowTitled(const platform::DesktopServices& desktop,
                                    const std::string& title, const std::string& bundleID);
};

} // namespace vorlane::probes
