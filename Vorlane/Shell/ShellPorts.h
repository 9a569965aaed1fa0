// What the application delegate reaches outside itself: the bar controller, the screen-space
// reserve, the minimized-window ledger, the grants, the status item, launch at login, the
// application object and the probe router. Each is a small interface so the shell runs (and is
// tested) before the real objects exist; the null implementations do what the shell expects
// when the object is missing. The ports that areas below the shell implement or hand on (the
// controller's, the reserve's, the probe router's) are declared in those areas.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Menus.h"
#include "Vorlane/Controller/ShellFacingPorts.h"
#include "Vorlane/Shell/ProbeRouterPort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::shell {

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

// The item in the desktop's tray. The menu is built when it is installed, afresh each time it
// opens, and when what it shows may have changed.
class StatusItemPort {
public:
    virtual ~StatusItemPort() = default;
    // `buildMenu` fills the menu.
    virtual void install(std::function<void(platform::Menu&)> buildMenu) = 0;
    virtual void setToolTip(const std::string& toolTip) = 0;
    // The menu, open or not, is built again and shows what it would show now.
    virtual void refreshMenu() = 0;
    virtual void remove() = 0;
    virtual bool isInstalled() const = 0;
};

class NullStatusItem final : public StatusItemPort {
public:
    void install(std::function<void(platform::Menu&)>) override { installed_ = true; }
    void setToolTip(const std::string&) override {}
    void refreshMenu() override {}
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

} // namespace vorlane::shell
