// The settings window as a whole, as the seam reads and works it: brought to the front holding
// the keyboard focus, its sizes and its screen's, its content drawn as it shows, the keyboard
// focus given to a part of its sidebar, its search field read and emptied, and the record button
// of a shortcut's recorder clicked; and the frame a detached pane gives the page it lays out.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class DetailViewController;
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

// Gives the keyboard focus inside the window to the sidebar's outline, which takes no typed
// characters, or to its search field.
void focusOutline(const SettingsSidebarController& controller);
void focusSearchField(const SettingsSidebarController& controller);
// What the search field shows; empties it as a user clearing it does (its text change runs the
// search).
std::string searchFieldText(const SettingsSidebarController& controller);
void clearSearchField(const SettingsSidebarController& controller);

// The recorder the page renders for the row `viewKey` of `extensionID`, reached as a user reaches
// it (the search for "shortcut", the result for that row opened), its record button clicked;
// false, clicking nothing, when the search finds no such row or the page rendered no recorder.
bool clickShortcutRecorder(SettingsSidebarController& controller, const std::string& extensionID,
                           const std::string& viewKey);

// The size of the frame the pane gives its page view, in whole points.
struct PageFrame {
    int width = 0;
    int height = 0;
};
PageFrame pageFrame(const DetailViewController& pane);

} // namespace SettingsWindowFront

} // namespace vorlane
