// Which desktop the program reads and acts on: the live X11 desktop when the display reaches an
// EWMH window manager, the simulated one otherwise (or when VORLANE_DESKTOP=simulated asks for
// it, with its scenario from VORLANE_DESKTOP_STAGE). The choice is written to the debug log.
#pragma once

#include "Platform/Desktop/DesktopServices.h"

#include <memory>

namespace vorlane::platform {
class SimulatedDesktop;
class SimulatedApplicationDirectory;
} // namespace vorlane::platform

namespace vorlane::platform::x11 {

class DesktopEntriesReadAhead;
class X11Desktop;

struct ChosenDesktop {
    DesktopServices services;
    // Exactly one of the two is set.
    std::shared_ptr<X11Desktop> live;
    std::shared_ptr<SimulatedDesktop> simulated;
    // The simulated desktop's installed applications, as its stage lists them; null live.
    std::shared_ptr<SimulatedApplicationDirectory> applications;
};

// Whether chooseDesktop() tries the live desktop: a display is named (DISPLAY, through
// `displayName` when given) and VORLANE_DESKTOP does not ask for the simulated one.
bool liveDesktopWanted(const char* displayName = nullptr);

// Reads DISPLAY (through `displayName` when given) and VORLANE_DESKTOP. The simulated desktop
// is staged from the scenario file VORLANE_DESKTOP_STAGE names, when set. The live desktop
// takes its installed desktop entries from `entries` when given.
ChosenDesktop chooseDesktop(const char* displayName = nullptr,
                            DesktopEntriesReadAhead* entries = nullptr);

} // namespace vorlane::platform::x11
