// The unified hiding probe: the one presence path that decides whether the bar shows, slides off
// its edge, turns transparent or is withdrawn. Over a bar of its own, built far below every
// screen on services that hold no window and one desktop flag the probe flips, it checks that
// the reveal debounce has one value (the stored setting, the chrome's reading and the dwell gate
// agree), that the presence apply alone decides the panel's part in full screen and a desktop
// change keeps it, and that the four presence states land on the panel as the configured mode
// and the live context say. It prints one LEG line per check, two fixed lines naming what it
// cannot measure, and its verdict, and ends the process: 0 when every leg passed, else 1.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Sources/Windows/SpaceService.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view unifiedHidingVariable = "VORLANE_PROBE_UNIFIED_HIDING";

// The probe's desktops: one plain desktop and one full-screen desktop holding one full-screen
// window. Only `fullscreen` changes what the presence sees: set, the desktop on screen is the
// full-screen one; the window and the list of desktops never change. A change handler is dropped.
class FlippableSpaceService final : public SpaceService {
public:
    bool fullscreen = false;
    const std::string desktopSpace = "probe.space.desktop";
    const std::string fullscreenSpace = "probe.space.fullscreen";

    std::optional<std::string> currentSpace() const override;
    std::optional<std::string> currentPhysicalSpace() const override;
    std::vector<std::string> orderedSpaces() const override;
    platform::Task<void> requestSwitch(std::string spaceID) override;
    std::shared_ptr<platform::Disposable> onSpaceChange(std::function<void()> handler) override;
    std::vector<std::string> windowSpaces(std::uint32_t windowNumber) const override;
    std::vector<WindowInfo> windows(const std::string& spaceID) const override;
    std::vector<FullscreenWindow> fullscreenWindows() const override;
};

// Builds the bar, runs the legs and ends the process. Main thread only; it returns to no caller.
void runUnifiedHidingProbe(const ProbeRun& run);

} // namespace vorlane::probes
