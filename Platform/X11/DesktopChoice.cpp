// The choice between the live and the simulated desktop.
#include "Platform/X11/DesktopChoice.h"

#include "Platform/Icons/IconTheme.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/Simulated/SimulatedDesktopStage.h"
#include "Platform/Simulated/SimulatedMenuBars.h"
#include "Platform/X11/X11Desktop.h"
#include "Platform/X11/XSettings.h"

#include <cstdlib>
#include <string>

namespace vorlane::platform::x11 {

namespace {

// Decides which desktop the program runs on and fills a ChosenDesktop with it. A request for
// simulation in the environment wins over any display; otherwise a live connection is tried, and
// the simulated desktop takes over when there is no display or it cannot be reached. Only the
// simulated path creates an application directory and applies a stage.
bool simulatedAsked() {
    const char* asked = std::getenv("VORLANE_DESKTOP");
    return asked && std::string(asked) == "simulated";
}

} // namespace

// Tells only whether a live desktop would be tried; it does not connect. A given name hides
// DISPLAY even when empty, so "" means no live desktop.
bool liveDesktopWanted(const char* displayName) {
    const char* display = displayName ? displayName : std::getenv("DISPLAY");
    return !simulatedAsked() && display && *display;
}

ChosenDesktop chooseDesktop(const char* displayName, DesktopEntriesReadAhead* entries) {
    ChosenDesktop chosen;
    if (!simulatedAsked()) {
        const char* display = displayName ? displayName : std::getenv("DISPLAY");
        if (display && *display) {
            chosen.live = X11Desktop::connect(display, entries);
        }
        // A failed connection leaves `live` null and falls through to the simulated desktop below.
        if (chosen.live) {
            // Icons by name come from the theme the desktop's settings manager names.
            setDesktopIconThemeSetting(chosen.live->iconThemeSetting());
            chosen.services = chosen.live->services();
            debugLog([&] { return std::string("desktop: live X11 desktop on ") + display; });
            return chosen;
        }
        debugLog([&] {
            return display && *display
                       ? std::string("desktop: simulated; ") + display + " cannot be reached"
                       : std::string("desktop: simulated; no DISPLAY");
        });
    } else {
        debugLog("desktop: simulated, as VORLANE_DESKTOP asks");
    }
    chosen.simulated = SimulatedDesktop::create();
    chosen.services = chosen.simulated->services();
    chosen.applications = SimulatedApplicationDirectory::create();
    // An empty variable counts as unset. The stage is applied after the services are taken, so its
    // menu bars can replace the default ones.
    if (const char* stage = std::getenv("VORLANE_DESKTOP_STAGE"); stage && *stage) {
        try {
            const auto staged = SimulatedDesktopStage::readFile(stage);
            staged.applyTo(*chosen.simulated, chosen.applications.get());
            if (staged.menuBarsReadable) {
                chosen.services.menus = SimulatedMenuBars::staged(staged);
            }
            debugLog([&] { return std::string("desktop: staged from ") + stage; });
        } catch (const std::exception& error) {
            // A launch that must not run on an unreadable stage refuses it before this point.
            debugLog([&] {
                return std::string("desktop: stage ") + stage + " not staged: " + error.what();
            });
        }
    }
    return chosen;
}

} // namespace vorlane::platform::x11
