// The simulated desktop's Spaces: scripted desktops and full-screen Spaces, and the Space list.
#pragma once

#include "Platform/Desktop/SpaceServer.h"
#include "Platform/Simulated/SimulatedDesktopState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class SimulatedSpaces : public SpaceServer {
public:
    explicit SimulatedSpaces(SimulatedDesktopState& state);

    // A desktop Space on the main display, numbered after the others; the first one made
    // becomes current. Returns its number.
    std::int64_t addDesktopSpace();
    // An entry as given; it is a full-screen Space when its type is present and not 0.
    void addSpace(SimulatedSpaceDescription description);
    // Makes a Space current as if the user switched (an "activeSpaceChanged" event). Throws
    // std::invalid_argument for an unknown number.
    void setCurrentSpace(std::int64_t managedSpaceID);
    std::optional<std::int64_t> currentSpace() const { return state_.currentSpace_; }
    // A desktop where full screen is a window state (X11): the window that now fills the
    // current desktop's screen, or none (an "activeSpaceChanged" event either way). The window
    // stays on its desktops.
    void setFullScreenWindowOnCurrentSpace(std::optional<std::uint32_t> number);
    void setSpaceListReadable(bool readable) { state_.spaceListReadable_ = readable; }
    void setSpaceWindowQueryAvailable(bool available) {
        state_.spaceWindowQueryAvailable_ = available;
    }
    // A desktop that refuses every direct Space switch (the request is still recorded).
    void setSpaceSwitchAvailable(bool available) { state_.spaceSwitchAvailable_ = available; }
    // A desktop whose Space changes go unannounced (no "activeSpaceChanged" event).
    void setSpaceChangesAnnounced(bool announced) { state_.spaceChangesAnnounced_ = announced; }
    std::optional<std::vector<DisplaySpaces>> managedDisplaySpaces() const override;
    std::optional<std::vector<std::int64_t>>
    windowsOnSpaces(const std::vector<std::uint64_t>& id64s) const override;
    std::optional<std::vector<std::int64_t>>
    spacesOfWindows(const std::vector<std::uint32_t>& windowNumbers) const override;
    bool switchToSpace(std::int64_t managedSpaceID) override;
    std::optional<std::uint32_t> fullScreenWindowOnCurrentSpace() const override {
        return state_.fullScreenWindowOnCurrentSpace_;
    }

private:
    using Space = SimulatedDesktopState::Space;

    // The windows a Space lists, in window order, extras after.
    std::vector<std::int64_t> spaceWindows(const Space& space) const;
    SpaceEntry entryOf(const Space& space) const;

    SimulatedDesktopState& state_;
};

} // namespace vorlane::platform
