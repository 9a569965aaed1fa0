// What the settings window's step header tells the user about a step back, read the way a
// self-check reads it: the caption of what the step reaches and the name a screen reader speaks
// for the step-back button; and putting the window away without closing it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vorlane {

class SettingsSidebarController;
class SettingsStepHeaderControls;

namespace SettingsStepHeaderReadings {

// Empty before any presentation was applied; "the previous retained version" when the settings
// cannot step back and the retained versions can; otherwise the presentation's step-back
// caption.
std::string stepBackTarget(const SettingsStepHeaderControls& header);

// The same for a step forward: "the next retained version" when the settings cannot step
// forward and the retained versions can.
std::string stepForwardTarget(const SettingsStepHeaderControls& header);

// The step-back button's accessibility label; empty when it has none.
std::string stepBackSpokenName(const SettingsStepHeaderControls& header);

// Whether the step-back button takes clicks; false without one.
bool stepBackEnabled(const SettingsStepHeaderControls& header);

// What one of the step buttons shows and says now.
struct StepButtonReading {
    bool enabled = false;
    // Empty when it has none.
    std::string spokenName;
    // None when it has none.
    std::optional<std::string> spokenHelp;
    // The raw ring kind (FocusRingType).
    int focusRing = 0;
};
StepButtonReading readStepButton(const QWidget& button);

// Clicks the button as a press of the pointer would, when it is one; whether it was.
bool performClick(QWidget& button);

// The view's class name without its namespaces; none for no view.
std::optional<std::string> unqualifiedClassName(const QWidget* view);
// Whether the split the view is (or derives from) divides the window between panes.
bool isSplitView(const QWidget& view);

// Whether Tab reaches every control of a window, not only text fields and lists.
bool fullKeyboardAccess();

// Whether the window is shown (a hidden window, or one never shown, is not).
bool isShown(const SettingsSidebarController& controller);

// The header's buttons laid out at their fitting size on the window's background colour, drawn
// into a PNG; none when it draws as an empty image.
std::optional<std::vector<std::uint8_t>> headerImagePNG(const SettingsStepHeaderControls& header);

// Hides the window (it is not closed, and nothing of it is released).
void orderOut(SettingsSidebarController& controller);

} // namespace SettingsStepHeaderReadings

} // namespace vorlane
