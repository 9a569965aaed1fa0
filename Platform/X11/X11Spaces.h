// The live desktop's desktops as Spaces, and the screen with the work area the window manager
// leaves beside the panels.
#pragma once

#include "Platform/Desktop/SpaceServer.h"
#include "Platform/X11/X11DesktopCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform::x11 {

class X11Spaces : public SpaceServer {
public:
    explicit X11Spaces(X11DesktopCache& cache);

    std::optional<std::vector<DisplaySpaces>> managedDisplaySpaces() const override;
    std::optional<std::vector<std::int64_t>>
    windowsOnSpaces(const std::vector<std::uint64_t>& id64s) const override;
    std::optional<std::vector<std::int64_t>>
    spacesOfWindows(const std::vector<std::uint32_t>& windowNumbers) const override;
    bool switchToSpace(std::int64_t managedSpaceID) override;
    // The active window while it is full screen and on the current desktop (while none, or one
    // of ours, is active: the one that was, while it still is); kept current from the events of
    // _NET_ACTIVE_WINDOW, _NET_CURRENT_DESKTOP and the windows' _NET_WM_STATE.
    std::optional<std::uint32_t> fullScreenWindowOnCurrentSpace() const override;
    // The screen windows stand on (the root's extent) with the work area the window manager
    // leaves beside the panels' struts on the current desktop; read when asked.
    std::vector<ScreenArea> screenAreas();

private:
    X11DesktopCache& cache_;
    // The Space list as last made, with the round-trip count it was made at: every change of
    // the cache comes with a fetch, so an unchanged count means an unchanged list.
    mutable std::pair<std::uint64_t, std::optional<std::vector<DisplaySpaces>>> spacesMemo_;
};

} // namespace vorlane::platform::x11
