// The settings window as a whole, as the seam reads and works it: brought to the front holding
// the keyboard focus, its sizes and its screen's, its content drawn as it shows, the keyboard
// focus given to a part of its sidebar, its search field read and emptied, and the record button
// of a shortcut's recorder clicked; how its step header sits and meets the keyboard, the focus
// given to its way back; and the frame a detached pane gives the page it lays out, and that
// pane's whole tree laid out. Main thread only.
#pragma once

#include <cstddef>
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

// Where the window's step header sits: each view of the header strip with its type name (without
// namespaces), its slot and whether it is the step header's own view; and the type name of the
// content view below the strip, and whether it is a split dividing the window between panes.
struct HeaderPlacement {
    struct Accessory {
        std::string typeName;
        int slot = 0;
        bool isStepHeader = false;
    };
    std::vector<Accessory> accessories;
    std::string contentTypeName;
    bool contentIsSplit = false;
};
HeaderPlacement headerPlacement(const SettingsSidebarController& controller);

// How the step header meets the keyboard and a screen reader, its Tab traversal worked out again
// as the window works it out after its pages change: each step button's spoken help (none
// without) and focus ring kind (the raw FocusRingType); the length of the Tab chain from the
// content view and whether either button stands in it; whether Tab from each button leads to the
// other; whether Tab reaches every control; and the view that holds the keyboard focus (its type
// name, none without one) and whether it is the way back.
struct HeaderKeyboard {
    std::optional<std::string> stepBackSpokenHelp;
    std::optional<std::string> stepForwardSpokenHelp;
    int stepBackFocusRing = 0;
    int stepForwardFocusRing = 0;
    std::size_t contentChainLength = 0;
    bool stepBackInContentChain = false;
    bool stepForwardInContentChain = false;
    bool stepBackLeadsToStepForward = false;
    bool stepForwardLeadsToStepBack = false;
    bool fullKeyboardAccess = false;
    std::optional<std::string> focusedTypeName;
    bool stepBackFocused = false;
};
HeaderKeyboard headerKeyboard(SettingsSidebarController& controller);
// The keyboard focus given to the way back, as the window gives it to a view; whether it took it.
bool focusStepBack(SettingsSidebarController& controller);

// A detached pane's whole tree laid out now, each view's layout after its parent gave it its
// geometry, even for a pane that never showed (whose layouts otherwise wait for it to show).
void layOutPaneTree(DetailViewController& pane);

} // namespace SettingsWindowFront

} // namespace vorlane
