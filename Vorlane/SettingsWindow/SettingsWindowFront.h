// The settings window as a whole, as the seam reads and brings it forward: brought to the front
// holding the keyboard focus, its sizes and its screen's, and its content drawn as it shows.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane {

class SettingsSidebarController;

namespace SettingsWindowFront {

// Brings the step header up to date, shows the window and brings it to the front with the
// keyboard focus, the program made the active application (a window manager may refuse;
// holdsKeyboard tells).
void bringToFront(const SettingsSidebarController& controller);
// Whether the window is shown and holds the keyboard focus now.
bool holdsKeyboard(const SettingsSidebarController& controller);

// The window's sizes, in whole points with fractions dropped.
struct Sizes {
    long long minimumWidth = 0;
    long long minimumHeight = 0;
    // The size its content is laid out at.
    long long contentWidth = 0;
    long long contentHeight = 0;
    // The height of the visible frame of its screen; 0 without a screen.
    long long screenVisibleHeight = 0;
};
Sizes sizes(const SettingsSidebarController& controller);

// The window's content drawn over the window background colour, as PNG bytes, with the
// content's size in whole points; none when nothing could be drawn or encoded.
struct ContentPicture {
    std::vector<std::uint8_t> png;
    long long width = 0;
    long long height = 0;
};
std::optional<ContentPicture> contentPicture(const SettingsSidebarController& controller);

} // namespace SettingsWindowFront

} // namespace vorlane
