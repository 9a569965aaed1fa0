// What the application delegate reaches outside itself: the bar controller, the screen-space
// reserve, the minimized-window ledger, the grants, the status item, launch at login and the
// application object. Each is a small interface so the shell runs (and is tested) before the
// real objects exist; the null implementations do what the shell expects when the object is
// missing.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Menus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::shell {

enum class BarPresenceMode { alwaysShown, autoHide, neverShown };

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

// The ledger of minimized windows.
class MinimizedLedgerPort {
public:
    virtual ~MinimizedLedgerPort() = default;
    std::function<void()> onChange;
    virtual void start() = 0;
    virtual void stop() = 0;
};

class NullMinimizedLedger final : public MinimizedLedgerPort {
public:
    void start() override {}
    void stop() override {}
};

enum class GrantKind { axTrust, screenCapture };

struct GrantState {
    bool axTrust = true;
    bool screenCapture = true;

    bool operator==(const GrantState&) const = default;
};

// Reads and asks for the grants. On X11 nothing guards reading windows or capturing them, so
// the null reader answers both granted and never prompts.
class GrantReaderPort {
public:
    virtual ~GrantReaderPort() = default;
    virtual bool isGranted(GrantKind kind) const = 0;
    virtual void request(GrantKind kind) = 0;
    // Starts watching the grants; `onChange` gets every new state.
    virtual void startRecheck(std::function<void(GrantState)> onChange) = 0;
    virtual void recheck() = 0;
    virtual std::optional<GrantState> current() const = 0;
};

class NullGrantReader final : public GrantReaderPort {
public:
    bool isGranted(GrantKind) const override { return true; }
    void request(GrantKind) override {}
    void startRecheck(std::function<void(GrantState)>) override {}
    void recheck() override {}
    std::optional<GrantState> current() const override { return GrantState{}; }
};

// The item in the desktop's tray. The menu is built afresh each time it opens.
class StatusItemPort {
public:
    virtual ~StatusItemPort() = default;
    // `buildMenu` fills the menu about to open.
    virtual void install(std::function<void(platform::Menu&)> buildMenu) = 0;
    virtual void setToolTip(const std::string& toolTip) = 0;
    virtual void remove() = 0;
    virtual bool isInstalled() const = 0;
};

class NullStatusItem final : public StatusItemPort {
public:
    void install(std::function<void(platform::Menu&)>) override { installed_ = true; }
    void setToolTip(const std::string&) override {}
    void remove() override { installed_ = false; }
    bool isInstalled() const override { return installed_; }

private:
    bool installed_ = false;
};

// Registers the program to start when the user logs in. setEnabled answers an error text when
// the change could not be made (the stored state is then unchanged).
class LaunchAtLoginPort {
public:
    virtual ~LaunchAtLoginPort() = default;
    virtual bool isEnabled() const = 0;
    virtual std::optional<std::string> setEnabled(bool enabled) = 0;
};

// The application object: activation policy and ending the program.
class ApplicationPort {
public:
    virtual ~ApplicationPort() = default;
    enum class ActivationPolicy { regular, accessory };
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Ends the event loop with the status, once the current work returns.
    virtual void terminate(int status) = 0;
};

// Decides whether a probe takes the whole launch before the shell's own probe chain is asked.
class ProbeRouterPort {
public:
    virtual ~ProbeRouterPort() = default;
    virtual bool takesLaunch() = 0;
};

class NullProbeRouter final : public ProbeRouterPort {
public:
    bool takesLaunch() override { return false; }
};

} // namespace vorlane::shell
