// The settings window as the self-checks that start beside the running bar, and the keymap
// check, drive it: which window holds the keyboard, which of its views takes the typed keys, its
// sizes, the step-back button as a user clicks it, and a picture of its content.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class SettingsSidebarController;
class SettingsStepHeaderControls;
class ShortcutCaptureControlView;

namespace SettingsWindowDriving {

// The window's sizes, in whole points with fractions dropped.
struct WindowFacts {
    bool visible = false;
    long long minimumWidth = 0;
    long long minimumHeight = 0;
    // The size its content is laid out at.
    long long contentWidth = 0;
    long long contentHeight = 0;
    // The height of the visible frame of its screen; 0 without a screen.
    long long screenVisibleHeight = 0;
};
WindowFacts windowFacts(const SettingsSidebarController& controller);

// Shows the window and brings it to the front with the keyboard focus, the program made the
// active application (a window manager may refuse; isKeyWindow tells).
void makeKeyAndOrderFront(SettingsSidebarController& controller);
// Whether the window holds the keyboard focus now.
bool isKeyWindow(const SettingsSidebarController& controller);
// Hides the window (it is not closed, and nothing of it is released).
void orderOut(SettingsSidebarController& controller);

// Gives the keyboard focus inside the window to the sidebar's outline, which takes no typed
// characters, or to its search field.
void focusOutline(SettingsSidebarController& controller);
void focusSearchField(SettingsSidebarController& controller);
// Which of the two holds the focus now.
bool outlineHasFocus(const SettingsSidebarController& controller);
bool searchFieldHasFocus(const SettingsSidebarController& controller);
std::string searchFieldText(const SettingsSidebarController& controller);
// Empties the search field as a user clearing it does (its text change runs the search).
void clearSearchField(SettingsSidebarController& controller);

// The step-back button: whether it is enabled, and a click on it as a user makes one (false
// when there is no such button).
bool stepBackEnabled(const SettingsStepHeaderControls& header);
bool clickStepBack(const SettingsStepHeaderControls& header);

// Clicks the recorder's record button as a user does.
void clickRecordButton(ShortcutCaptureControlView& control);

// The window's content drawn over the window background colour, as PNG bytes, with the
// content's size in whole points; none when nothing could be drawn or encoded.
struct ContentPicture {
    std::vector<std::uint8_t> png;
    long long width = 0;
    long long height = 0;
};
std::optional<ContentPicture> contentPicture(const SettingsSidebarController& controller);

} // namespace SettingsWindowDriving

} // namespace vorlane
