// A still picture of the strip of one display the bar covers, optionally without one
// application's windows except some, for readings of what lies under the bar. Every capture
// gives the picture or names why there is none.
#pragma once

#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane {

// Why a strip has no picture, in the order the capture checks.
enum class ScreenStripAbsence {
    // The environment turns screen capture off.
    suppressed,
    // The displays cannot be read, or there are none.
    noDisplays,
    // The screen has no display number, or no display has it.
    noMatchingDisplay,
    // The strip does not lie wholly on the display.
    offScreen,
    captureFailed,
    // The picture could not be turned into a bitmap.
    redrawFailed,
};

// "suppressed", "no-displays", "no-matching-display", "off-screen", "capture-failed",
// "redraw-failed".
std::string_view rawValue(ScreenStripAbsence absence);
// Exactly those six words; absent for any other text.
std::optional<ScreenStripAbsence> screenStripAbsence(std::string_view raw);

// The screen a strip lies on.
struct StripScreen {
    // In global coordinates: points, origin at the bottom left of the primary screen, y up.
    platform::Rect frame;
    double backingScale = 1.0;
    // The display the screen shows, as screen capture numbers it; absent when the screen has
    // none (the offscreen platform's screens).
    std::optional<std::uint32_t> displayNumber;
};

// The strip's picture (RGBA, premultiplied, rows top first), or why there is none.
using ScreenStripOutcome = std::variant<platform::CapturedImage, ScreenStripAbsence>;

namespace screen_strip {

inline constexpr const char* suppressionVariable = "VORLANE_NO_SCREEN_CAPTURE";

// Whether the environment holds the switch, whatever its value (an empty one too); read afresh
// at every call.
bool isSuppressed();

// Whether a capture could be attempted now: not suppressed, and at least one display listed.
platform::Task<bool> canCapture(std::shared_ptr<platform::ScreenCapture> capture);

// The strip (global coordinates, on `screen`) at the screen's backing scale. With a bundle
// identifier, that application's windows are left out except those numbered in
// `exceptingWindowNumbers`. Main thread.
platform::Task<ScreenStripOutcome> capture(std::shared_ptr<platform::ScreenCapture> capture,
                                           platform::Rect strip, StripScreen screen,
                                           std::optional<std::string> excludingBundleID,
                                           std::vector<std::int64_t> exceptingWindowNumbers);

} // namespace screen_strip
} // namespace vorlane
