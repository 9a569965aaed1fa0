// The window, Space and application services of a fixture bar: small stand-ins filled with
// made-up windows that the probe owning them changes while the bar runs, and that record what the
// bar asked of them (the windows it raised, the Spaces it asked to switch to).
#pragma once

#include "Sources/Windows/AppService.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowInfo.h"
#include "Sources/Windows/WindowService.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// Main thread only; every field is the probe's to change.
class DragProbeWindowService final : public WindowService {
public:
    std::vector<WindowInfo> windows;
    // Stands in for `windows` while set.
    std::function<std::vector<WindowInfo>()> spaceAwareProvider;
    // The windows the bar raised, in order.
    std::vector<ItemIdentity> raised;
    std::optional<ItemIdentity> frontmostOverride;

    std::vector<WindowInfo> currentWindows() const override;
    // One identity: the override when it names a current window, else the first current window;
    // nothing without windows.
    std::vector<ItemIdentity> focusOrder() const override;
    platform::Task<std::optional<std::string>> captureToken(ItemIdentity window) override;
    platform::Task<void> minimize(ItemIdentity window) override;
    platform::Task<void> close(ItemIdentity window) override;
    // Records the identity in `raised`.
    platform::Task<void> raise(ItemIdentity window) override;
    platform::Task<void> hide(ItemIdentity window) override;
    platform::Task<void> reveal(ItemIdentity window) override;
    platform::Task<void> move(ItemIdentity window, platform::Point origin) override;
    platform::Task<void> resize(ItemIdentity window, platform::Size size) override;
    platform::Task<void> arrange(ItemIdentity window, platform::Rect frame) override;
    platform::Task<void> newWindow(ItemIdentity window) override;
};

// Main thread only. A switch the bar asks for is recorded and never happens; a probe changes the
// Space with setCurrentSpaceID.
class DragProbeSpaceService final : public SpaceService {
public:
    std::string currentSpaceID;
    std::map<std::string, std::vector<WindowInfo>> rosterBySpace;
    // Every handler ever registered, in registration order; disposing a token removes none.
    std::vector<std::function<void()>> changeHandlers;
    std::vector<std::string> switchRequests;

    // Sets the current Space, then calls every handler once, in registration order.
    void setCurrentSpaceID(const std::string& id);

    std::optional<std::string> currentSpace() const override;
    std::optional<std::string> currentPhysicalSpace() const override;
    // The roster's Spaces in ascending text order.
    std::vector<std::string> orderedSpaces() const override;
    platform::Task<void> requestSwitch(std::string spaceID) override;
    std::shared_ptr<platform::Disposable> onSpaceChange(std::function<void()> handler) override;
    // The current Space, whatever the window.
    std::vector<std::string> windowSpaces(std::uint32_t windowNumber) const override;
    std::vector<WindowInfo> windows(const std::string& spaceID) const override;
    std::vector<FullscreenWindow> fullscreenWindows() const override;
};

// No icons, no names, nothing running; every action does nothing.
class DragProbeAppService final : public AppService {
public:
    platform::Task<std::optional<std::string>> appIconToken(std::string bundleID) override;
    platform::Task<std::optional<std::string>>
    installedApplicationName(std::string bundleID) override;
    std::vector<std::string> runningApps() const override;
    platform::Task<void> activate(std::string bundleID) override;
    platform::Task<void> hide(std::string bundleID) override;
    platform::Task<void> hideOthers(std::string exceptBundleID) override;
};

// The Space service of a fixture bar that shows no window: one Space, current, with nothing on it.
std::shared_ptr<DragProbeSpaceService> emptyProbeSpace(std::string spaceID);
// The services of a fixture bar over `records`: the window service lists them, and one Space,
// current, holds them all.
std::shared_ptr<DragProbeWindowService> probeWindowsOf(std::vector<WindowInfo> records);
std::shared_ptr<DragProbeSpaceService> probeSpaceOf(std::string spaceID,
                                                    std::vector<WindowInfo> records);

// What every fixture window's identity token begins with, and the token of the window `name`:
// "probe.drag.<name>".
inline constexpr std::string_view dragProbeIdentityPrefix = "probe.drag.";
std::string dragProbeIdentity(std::string_view name);
// A fixture window: identity "probe.drag.<name>", owned by `bundleID` or else by
// "app.vorlane.probe.<name>", neither full screen nor minimized.
WindowInfo makeDragProbeWindow(const std::string& name, const std::string& title,
                               const std::optional<std::string>& bundleID = std::nullopt);

} // namespace vorlane::probes
