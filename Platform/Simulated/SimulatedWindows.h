// The simulated desktop's windows: scripted windows and the window list read from them.
#pragma once

#include "Platform/Desktop/WindowServer.h"
#include "Platform/Simulated/SimulatedDesktopState.h"
#include "Platform/Simulated/SimulatedWindowCapture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class SimulatedWorkspace;

class SimulatedWindows : public WindowServer {
public:
    SimulatedWindows(SimulatedDesktopState& state, SimulatedWorkspace& workspace);

    // Returns the window's number. Throws std::invalid_argument for an unknown pid or a number
    // already in use.
    std::uint32_t addWindow(SimulatedWindowDescription description);
    void removeWindow(std::uint32_t number);
    void setTitle(std::uint32_t number, std::string title);
    void setBounds(std::uint32_t number, Rect bounds);
    void setSubrole(std::uint32_t number, std::optional<std::string> subrole);
    void setSharingState(std::uint32_t number, std::int64_t sharingState);
    void setMinimized(std::uint32_t number, bool minimized);
    void setSpaces(std::uint32_t number, std::vector<std::int64_t> spaces);
    // Makes the window its application's focused window and the application frontmost.
    void focusWindow(std::uint32_t number);
    // On: the window leaves its desktops for a full-screen Space of its own, placed after the
    // current Space, which becomes current. Off: that Space goes, and the window's first desktop
    // becomes current when the full-screen Space was. Returns the full-screen Space's number (0
    // when turning off).
    std::int64_t setFullScreen(std::uint32_t number, bool fullScreen);
    // A list entry that belongs to no window, shown after the windows' own.
    void addRawWindowListEntry(WindowListEntry entry);
    // The screens windows stand on, in window-server coordinates. A window's "AXPosition" and
    // "AXSize" writes ask for a frame inside the visible frame of the screen it is on; with no
    // screen (at first) they are taken as given.
    void setScreenAreas(std::vector<ScreenArea> screens) {
        state_.screenAreas_ = std::move(screens);
    }
    void setWindowListReadable(bool readable) { state_.windowListReadable_ = readable; }
    std::optional<std::vector<WindowListEntry>> windowList(WindowListScope scope) const override;

private:
    using Window = SimulatedDesktopState::Window;
    using Space = SimulatedDesktopState::Space;
    using Node = SimulatedDesktopState::Node;
    using NodeKind = SimulatedDesktopState::NodeKind;

    SimulatedDesktopState& state_;
    SimulatedWorkspace& workspacePart_;
};

} // namespace vorlane::platform
