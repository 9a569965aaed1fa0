// What the world knows of a window's reality: its grade from the owner's element tree, and the
// verdict of capturing its pixels.
#pragma once

#include <string_view>

namespace vorlane {

enum class WindowQuality {
    // The owner's element tree lists it as a standard window.
    standard,
    // Graded, and not among the owner's standard windows.
    nonStandard,
    // Never graded; every newly seen window starts here.
    unverified,
};

enum class CaptureVerdict {
    real,
    phantom,
};

// "real" or "phantom".
std::string_view caseName(CaptureVerdict verdict);

} // namespace vorlane
