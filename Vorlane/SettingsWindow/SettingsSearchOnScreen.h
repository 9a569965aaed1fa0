// The settings window's search on the screen, as the seam works it for a check whose pointer
// clicks are real: the window presented as the program presents its own, where it stands and
// whether it holds the keyboard, a row of the result list scrolled into view and where that row
// stands in the list, in the window and on the screen, and the window closed. Main thread only.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vorlane {

class SettingsSidebarController;

namespace SettingsSearchOnScreen {

// Presents the window (its step header brought up to date, centred on its screen, shown, raised
// and made active), then raises it and makes it the active window once more, as a window that
// must be in front before a click asks twice.
void present(SettingsSidebarController& controller);

struct WindowPlace {
    // The native window's number; 0 while it has none.
    std::uint64_t number = 0;
    // The window's content in the screen's coordinates (top left of the first screen, y down),
    // in points.
    platform::Rect frame;
    bool shown = false;
    // Shown and the window that holds the keyboard.
    bool holdsKeyboard = false;
};
WindowPlace place(const SettingsSidebarController& controller);

// Scrolls the result list so that row shows; false, scrolling nothing, when there is no such row.
bool scrollResultIntoView(const SettingsSidebarController& controller, std::size_t row);

struct ResultRowPlace {
    // The row in the list's viewport, the list in the window's content, both in points.
    platform::Rect rowInList;
    platform::Rect listInWindow;
    // The row's middle in the window's content (top left, y down) and on the screen.
    platform::Point middleInWindow;
    platform::Point middleOnScreen;
    // The class name of the deepest widget of the window at that point, "nil" for none.
    std::string widgetAtMiddle;
    // The list's current row; -1 for none.
    int currentRow = -1;
};
// None when there is no such row or it has no place in the list.
std::optional<ResultRowPlace> resultRow(const SettingsSidebarController& controller,
                                        std::size_t row);

// Closes the window as its close button does.
void close(SettingsSidebarController& controller);

} // namespace SettingsSearchOnScreen

} // namespace vorlane
