// The live objects behind the shell's ports: the desktop the program reads, the world refresher
// over it and the application object.
#pragma once

#include "Hosting/World/WorldRefresh.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Vorlane/Shell/AppDelegate.h"

#include <memory>

namespace vorlane::shell {

// The desktop the program runs over, with whatever keeps it alive.
struct ChosenDesktop {
    platform::DesktopServices services;
    std::shared_ptr<void> owner;
};

// The live X11 desktop when the display has a window manager, else the simulated one.
ChosenDesktop chooseDesktop();

// The world refresher driven through the shell's port; every tick is noted in the debug log.
class WorldRefreshAdapter final : public WorldPort {
public:
    WorldRefreshAdapter(platform::DesktopServices desktop, platform::Executor& executor);
    ~WorldRefreshAdapter() override;

    void setCallbacks(std::function<void()> onRosterChanged,
                      std::function<void()> onActiveWindowChanged,
                      std::function<void()> onCaptureRosterChanged) override;
    void refreshTick() override;
    void noteEdge() override;
    void start() override;
    void stop() override;

    const std::shared_ptr<WorldRefresh>& refresher() const { return refresher_; }

private:
    platform::Executor& executor_;
    std::shared_ptr<WorldRefresh> refresher_;
    platform::RepeatingTimer heartbeat_;
};

// Ends the main loop.
class MainLoopApplication final : public ApplicationPort {
public:
    void setActivationPolicy(ActivationPolicy) override {}
    void terminate(int status) override;
};

} // namespace vorlane::shell
