// A desktop that exists only in memory: applications with windows, desktop and full-screen
// Spaces, element trees with menus, and window pictures. Tests and probes script it; it answers
// every query deterministically and records every action it is asked to do. It stands in for the
// live desktop wherever none is available.
//
// One part per interface over one shared state (SimulatedDesktopState), each scripted through
// its own part: the windows (SimulatedWindows), the Spaces (SimulatedSpaces), the element trees
// (SimulatedElements), the applications (SimulatedWorkspace), pointer posting
// (SimulatedPointerPoster) and the window and screen pictures (SimulatedWindowCapture,
// SimulatedScreenCapture). This class only puts them together.
#pragma once

#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Simulated/SimulatedDesktopState.h"
#include "Platform/Simulated/SimulatedElements.h"
#include "Platform/Simulated/SimulatedPointerPoster.h"
#include "Platform/Simulated/SimulatedScreenCapture.h"
#include "Platform/Simulated/SimulatedSpaces.h"
#include "Platform/Simulated/SimulatedWindowCapture.h"
#include "Platform/Simulated/SimulatedWindows.h"
#include "Platform/Simulated/SimulatedWorkspace.h"

#include <memory>

namespace vorlane::platform {

// Main thread only. Made through create(): its tokens and deferred captures hold it weakly.
class SimulatedDesktop final : public SimulatedDesktopState,
                               public SimulatedWindows,
                               public SimulatedSpaces,
                               public SimulatedWorkspace,
                               public SimulatedElements,
                               public SimulatedPointerPoster,
                               public SimulatedWindowCapture,
                               public SimulatedScreenCapture {
public:
    static std::shared_ptr<SimulatedDesktop> create();
    SimulatedDesktop(const SimulatedDesktop&) = delete;
    SimulatedDesktop& operator=(const SimulatedDesktop&) = delete;
    ~SimulatedDesktop() override;
    // The building blocks, all answered by this desktop (no menu-bar reader).
    DesktopServices services();
    // This desktop, held weakly as itself (its parts hold the shared state); empty while no
    // shared pointer owns it.
    std::weak_ptr<SimulatedDesktop> weakSelf();

private:
    SimulatedDesktop();
};

} // namespace vorlane::platform
