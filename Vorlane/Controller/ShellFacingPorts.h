// The bar controller and the screen-space reserve as the shell drives them. They are declared
// here, beside what implements them, so the shell above and the probes that reach the running
// bar both include them downwards.
#pragma once

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {
class BarController;
class SettingsEditing;
class SettingsWindowExtensions;
class SettingsWindowPresets;
class SettingsWindowSettings;
} // namespace vorlane

namespace vorlane::shell {

class SettingsBarPort;

enum class BarPresenceMode { alwaysShown, autoHide, neverShown };

// What the settings window reads of a bar and where its edits go: the settings pages the
// extensions declared, a setting's current text, and the write that records an undo step and
// applies the value live. The callbacks hold the bar weakly and answer nothing once it is gone.
struct SettingsWindowAccess {
    std::shared_ptr<const DeclaredSettingsPaneRegistry> panes;
    std::function<std::optional<std::string>(const std::string& extensionID,
                                             const std::string& key)>
        configRead;
    std::function<void(const std::string& extensionID, const std::string& key,
                       const std::string& value)>
        configWrite;
};

// The bar controller as the shell sees it. Refresh calls render now; the shell itself keeps
// them away while a drag is in flight.
class BarControllerPort {
public:
    virtual ~BarControllerPort() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    // Waits for a pending preset apply, writes the configuration and the bar state, then calls
    // `done` (on the main thread, possibly later).
    virtual void shutdown(std::function<void()> done) = 0;

    virtual bool isDragActive() const = 0;
    virtual void refreshAndFlush() = 0;
    virtual void refreshOpenTower() = 0;
    virtual void refreshUnlessDragging() = 0;
    virtual void refreshFromSpaceChange() = 0;
    virtual void markActiveItem() = 0;

    virtual void noteWillLaunch(const std::string& bundleID) = 0;
    virtual void noteLaunchEnded(const std::string& bundleID) = 0;
    virtual void setJustLaunchedPID(std::int32_t pid) = 0;
    virtual void focusApplicationActivated(std::int32_t pid) = 0;
    virtual void updateScreen(const ScreenMetrics& screen) = 0;
    virtual void setGrouping(bool grouped) = 0;
    // Shows again every application focus mode hid; called when quitting.
    virtual void revealFocusHiddenApplications() = 0;

    // What the reserve reads.
    virtual DockEdge edge() const = 0;
    // A chrome setting of the bar, read as a Bool that is true when missing.
    virtual bool chromeSetting(const std::string& key) const = 0;
    // The presence mode for the current Space's context (normal or full screen).
    virtual BarPresenceMode currentPresenceMode() const = 0;
    // The reserved zone from the resolved chrome; absent when it gives none.
    virtual std::optional<platform::Rect> reservedZone(const ScreenMetrics& screen) const = 0;

    // The status menu's notices the bar knows of: its saves, its launch load and the last step,
    // link and volume failures. The shell adds what it knows itself.
    virtual StatusMenuNoticeFacts statusNoticeFacts() const = 0;
    // The status menu's resume row: ends the canvas watchdog's suspension.
    virtual void resumeSuspendedCanvas() {}

    // What the settings window works over; none from a bar that has no settings to show.
    virtual std::optional<SettingsWindowAccess> settingsWindowAccess() const {
        return std::nullopt;
    }
    // What the settings window's actions reach of the bar; none from a bar that offers none.
    virtual std::shared_ptr<SettingsBarPort> settingsBar() const { return nullptr; }
    // The port the settings window's pages read and edit the settings through, held weakly;
    // none from a bar whose settings offer none (the pages then go through the actions).
    virtual std::weak_ptr<SettingsEditing> settingsEditing() const { return {}; }
    // The settings coordinator's port for the rest of what the window's pages and step header
    // read and change of the settings, held weakly; none from a bar without settings.
    virtual std::weak_ptr<SettingsWindowSettings> windowSettings() const { return {}; }
    // The presets and retained versions as the window reaches them; none from a bar without.
    virtual std::shared_ptr<SettingsWindowPresets> windowPresets() const { return nullptr; }
    // The installed extensions as the window reaches them; none from a bar without.
    virtual std::shared_ptr<SettingsWindowExtensions> windowExtensions() const { return nullptr; }
};

// Keeps other applications' windows out of the bar's strip.
class ReserveCoordinatorPort {
public:
    virtual ~ReserveCoordinatorPort() = default;
    bool enabled = false;
    DockEdge currentEdge;
    std::optional<platform::Rect> currentZone;
    bool respectsDeliberateDrag = true;
    std::optional<std::int32_t> subscribeRetryPID;
    int subscribeFailureCount = 0;

    virtual void subscribeToFrontmost() = 0;
    virtual void reserveFrontmostWindow() = 0;
    virtual void unsubscribe() = 0;
};

class NullReserveCoordinator final : public ReserveCoordinatorPort {
public:
    void subscribeToFrontmost() override {}
    void reserveFrontmostWindow() override {}
    void unsubscribe() override {}
};

} // namespace vorlane::shell
