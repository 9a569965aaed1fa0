// The screen a bar lays itself out on when it is given none: the first screen of the list, or a
// laptop-sized stand-in when the system reports no screen at all (a headless session).
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"

namespace vorlane::platform {
class Screens;
} // namespace vorlane::platform

namespace vorlane {

// (0, 0, 1440, 900) with the visible frame (0, 0, 1440, 875).
ScreenMetrics fallbackScreenMetrics();

// The frame and visible frame of the first screen `screens` lists; the fallback when it lists
// none or there is no list.
ScreenMetrics primaryScreenMetrics(const platform::Screens* screens);

} // namespace vorlane
