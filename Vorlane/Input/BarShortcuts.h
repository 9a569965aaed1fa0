// The bar's shortcuts: the commands the keymap binds, run from anywhere on the desktop. Each
// installable combination is claimed desktop-wide (or a global monitor watches for them all), a
// press that matches one exactly runs its command on a later turn, and two of those commands step
// through the windows of the frontmost window's user group.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Interaction/Keymap.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

class CommandRegistryHost;
class UserGroupStore;
class WindowService;

namespace platform {
class Executor;
class GlobalHotkeys;
} // namespace platform

namespace input {

class VerbRouter;

// What the shortcuts read and run through. The readers and the two feature steps may be empty
// (nothing read, nothing done); the rest is never null.
struct BarShortcutParts {
    // The keymap the live settings hold.
    std::function<Keymap()> liveKeymap;
    // Loads the built-in shortcuts feature, and turns it off.
    std::function<void()> loadFeature;
    std::function<void()> unloadFeature;
    // Where each combination is claimed desktop-wide; null: a global monitor watches instead.
    std::shared_ptr<platform::GlobalHotkeys> hotkeys;
    // Held weakly: a command dispatched after the bar is gone does nothing.
    std::weak_ptr<CommandRegistryHost> commands;
    platform::Executor* executor = nullptr;
    std::shared_ptr<VerbRouter> verbs;
    std::shared_ptr<WindowService> windows;
    std::shared_ptr<UserGroupStore> userGroups;
};

// Main thread only. Made through create(): the monitor and the claims hold it weakly.
class BarShortcuts final : public std::enable_shared_from_this<BarShortcuts> {
public:
    static std::shared_ptr<BarShortcuts> create(BarShortcutParts parts);

    BarShortcuts(const BarShortcuts&) = delete;
    BarShortcuts& operator=(const BarShortcuts&) = delete;

    // Loads the built-in shortcuts feature; the feature's loader logs a status other than
    // active.
    void loadFeature();
    // Replaces the key monitor by one over the live keymap's installable combinations; none when
    // nothing is installable. Each combination is claimed desktop-wide when there are hotkeys
    // (one another program holds is logged and left out), else a global monitor watches.
    void installMonitor();
    void removeMonitor();
    // Turns the shortcuts feature off, loads it afresh and installs the monitor again.
    void reinstall();
    // Whether the key press is one of the keymap's combinations, exactly; its command is
    // dispatched on a later turn.
    bool handleKeyDown(const platform::Event& event);
    // Whether another program holds that combination (its stored text) so that the bar's claim
    // of it is refused; false for a combination the bar holds itself or cannot name.
    bool heldElsewhere(const std::string& comboText);
    // Runs the command on a later turn, as a key press of it does; does nothing once the bar is
    // gone, and a failing command is dropped.
    void dispatchLater(const std::string& commandID);
    // Activates the window after (or before) the frontmost one among its user group's windows;
    // nothing when the group has fewer than two.
    platform::Task<void> stepGroupWindow(bool forward);
    // The open windows of the applications of the first user group holding the active window's
    // application, by identity text; empty without one.
    std::vector<ItemIdentity> userGroupWindows(const std::optional<ItemIdentity>& active) const;

    // The keymap of the last install, also when it installed no monitor.
    const Keymap& keymap() const { return keymap_; }
    // Whether the monitor (its claims or its global monitor) is installed.
    bool monitorInstalled() const { return !monitor_.empty(); }

private:
    explicit BarShortcuts(BarShortcutParts parts);

    BarShortcutParts parts_;
    // The keymap's claims, or its global monitor; empty while no monitor is installed.
    std::vector<std::shared_ptr<platform::Disposable>> monitor_;
    // The combinations the keymap's claims hold (modifiers, key code).
    std::set<std::pair<std::uint64_t, std::uint16_t>> claimedCombos_;
    Keymap keymap_;
};

} // namespace input
} // namespace vorlane
