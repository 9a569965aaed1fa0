// What the settings window's step header tells the user about a step back, read the way a
// self-check reads it: the caption of what the step reaches and the name a screen reader speaks
// for the step-back button; and putting the window away without closing it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class SettingsSidebarController;
class SettingsStepHeaderControls;

namespace SettingsStepHeaderReadings {

// Empty before any presentation was applied; "the previous retained version" when the settings
// cannot step back and the retained versions can; otherwise the presentation's step-back
// caption.
std::string stepBackTarget(const SettingsStepHeaderControls& header);

// The step-back button's accessibility label; empty when it has none.
std::string stepBackSpokenName(const SettingsStepHeaderControls& header);

// The same for a step forward: "the next retained version" when the settings cannot step
// forward and the retained versions can; otherwise the presentation's step-forward caption.
std::string stepForwardTarget(const SettingsStepHeaderControls& header);

// Whether the step-back button takes clicks; false without one.
bool stepBackEnabled(const SettingsStepHeaderControls& header);

// The header's row sized to fit at (0, 0), on the window background colour, as PNG bytes; none
// when it draws as an empty image or cannot be encoded.
std::optional<std::vector<std::uint8_t>> headerImagePNG(const SettingsStepHeaderControls& header);

// Hides the window (it is not closed, and nothing of it is released).
void orderOut(SettingsSidebarController& controller);

} // namespace SettingsStepHeaderReadings

} // namespace vorlane
