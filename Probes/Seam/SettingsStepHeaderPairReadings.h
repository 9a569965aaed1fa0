// The step header's buttons and its drawn pixels, as the inspection reads them and the driving
// port clicks them: whether each of the Apply and Cancel pair is hidden (its own flag, whatever
// its window shows) and whether each step button takes clicks, a click on any of the four, and
// the whole header drawn in a frame of a given size on the window's background colour, with where
// each step button lies in the picture.
#pragma once

#include "Platform/UI/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class SettingsStepHeaderControls;

namespace SettingsStepHeaderPairReadings {

// Whether the button is hidden; true when the header has no such button.
bool applyHidden(const SettingsStepHeaderControls& header);
bool cancelHidden(const SettingsStepHeaderControls& header);

// Whether the step button takes clicks.
bool stepBackEnabled(const SettingsStepHeaderControls& header);
bool stepForwardEnabled(const SettingsStepHeaderControls& header);

// What a step reaches, as its button's tip says: empty before any presentation was applied;
// "the previous retained version" (or "the next") when the settings cannot step that way and the
// retained versions can; otherwise the presentation's caption.
std::string stepBackTarget(const SettingsStepHeaderControls& header);
std::string stepForwardTarget(const SettingsStepHeaderControls& header);

// The name a screen reader speaks for the step button, and its description; empty when it has
// none.
std::string stepBackSpokenName(const SettingsStepHeaderControls& header);
std::string stepForwardSpokenName(const SettingsStepHeaderControls& header);

// The header's buttons laid out at their fitting size on the window's background colour, drawn
// into a PNG; none when it draws as an empty image.
std::optional<std::vector<std::uint8_t>> headerImagePNG(const SettingsStepHeaderControls& header);

// Clicks the button as a press of the pointer would (a disabled one does nothing); whether the
// header has it.
bool clickApply(const SettingsStepHeaderControls& header);
bool clickCancel(const SettingsStepHeaderControls& header);
bool clickStepBack(const SettingsStepHeaderControls& header);
bool clickStepForward(const SettingsStepHeaderControls& header);

// A rectangle of a picture in pixels, from its top-left corner.
struct PixelFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelFrame&) const = default;
};

struct HeaderDrawing {
    platform::Bitmap bitmap;
    // The colour the header was filled with (0xAARRGGBB).
    std::uint32_t background = 0;
    PixelFrame stepBack;
    PixelFrame stepForward;
};

// The header's view given the frame (0, 0, width, height) in points, filled with the window's
// background colour, laid out and drawn with its children, one pixel per point. None when the
// size is empty or nothing could be drawn.
std::optional<HeaderDrawing> drawHeader(const SettingsStepHeaderControls& header, int width,
                                        int height);

} // namespace SettingsStepHeaderPairReadings

} // namespace vorlane
