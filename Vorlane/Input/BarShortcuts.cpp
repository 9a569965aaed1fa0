#include "Vorlane/Input/BarShortcuts.h"

#include "Engine/Commands/CommandRegistryHost.h"
#include "Hosting/Interaction/GroupClickCycle.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Input/GlobalHotkeys.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Sources/Windows/WindowService.h"
#include "Vorlane/Input/VerbRouter.h"

namespace vorlane::input {
namespace {

// The registry is held weakly: a dispatch that starts after the bar is gone does nothing.
platform::Task<void> dispatchCommand(std::weak_ptr<CommandRegistryHost> weak, std::string id) {
    const auto commands = weak.lock();
    if (!commands) {
        co_return;
    }
    try {
        (void)co_await commands->dispatch(std::move(id));
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        // A failing command is its own business; the key or button press is done.
    }
}

platform::Task<void> activateWindow(std::shared_ptr<VerbRouter> verbs,
                                    std::optional<ItemIdentity> target) {
    if (!target) {
        co_return;
    }
    co_await verbs->invoke(std::string(VerbRouter::activateVerb), std::move(*target), std::nullopt);
}

} // namespace

std::shared_ptr<BarShortcuts> BarShortcuts::create(BarShortcutParts parts) {
    return std::shared_ptr<BarShortcuts>(new BarShortcuts(std::move(parts)));
}

BarShortcuts::BarShortcuts(BarShortcutParts parts) : parts_(std::move(parts)) {}

void BarShortcuts::loadFeature() {
    if (parts_.loadFeature) {
        parts_.loadFeature();
    }
}

void BarShortcuts::reinstall() {
    if (parts_.unloadFeature) {
        parts_.unloadFeature();
    }
    loadFeature();
    installMonitor();
}

void BarShortcuts::installMonitor() {
    platform::assertMainThread("BarShortcuts.installMonitor");
    removeMonitor();
    keymap_ = parts_.liveKeymap ? parts_.liveKeymap() : Keymap{};
    const auto installable = keymap_.installable();
    if (installable.empty()) {
        return;
    }
    const std::weak_ptr<BarShortcuts> weak = weak_from_this();
    if (platform::plantedFault("keymap-local-monitor-swallows-bare-keys")) {
        // The fault of a monitor inside the program: a bound key with no modifier runs its
        // command and never reaches the view that has the focus.
        monitor_.push_back(platform::EventMonitors::shared().addLocalMonitor(
            platform::eventMask(platform::EventType::keyDown),
            [weak](const platform::Event& event) -> std::optional<platform::Event> {
                const auto self = weak.lock();
                if (self && (event.modifierFlags & KeyCombo::comboMask) == 0 &&
                    self->handleKeyDown(event)) {
                    return std::nullopt;
                }
                return event;
            }));
    }
    const auto deliver = [weak](const platform::Event& event) {
        platform::assertMainThread("BarShortcuts.monitor");
        if (const auto self = weak.lock()) {
            (void)self->handleKeyDown(event);
        }
    };
    if (!parts_.hotkeys) {
        monitor_.push_back(platform::EventMonitors::shared().addGlobalMonitor(
            platform::eventMask(platform::EventType::keyDown), deliver));
        return;
    }
    // The desktop hands other programs' key presses over without their modifiers, so each
    // combination is claimed; a claimed press comes with exactly the claimed modifiers.
    for (const auto& [id, combo] : installable) {
        auto claim =
            parts_.hotkeys->claim(combo.modifiers, combo.keyCode, [deliver, combo = combo] {
                platform::Event press;
                press.type = platform::EventType::keyDown;
                press.modifierFlags = combo.modifiers;
                press.keyCode = combo.keyCode;
                deliver(press);
            });
        if (!claim) {
            platform::debugLog([&] {
                return "shortcut " + combo.displayName() + " of " + id +
                       " is held by another program, left out";
            });
            continue;
        }
        monitor_.push_back(std::move(claim));
        claimedCombos_.insert({combo.modifiers, combo.keyCode});
    }
}

bool BarShortcuts::heldElsewhere(const std::string& comboText) {
    platform::assertMainThread("BarShortcuts.heldElsewhere");
    const auto combo = KeyCombo::parse(comboText);
    if (!combo || !parts_.hotkeys || claimedCombos_.contains({combo->modifiers, combo->keyCode})) {
        return false;
    }
    // Asked of the desktop itself: a claim another program's grab refuses, let go at once when
    // it is granted (the keymap's own install claims it again).
    const auto trial = parts_.hotkeys->claim(combo->modifiers, combo->keyCode, [] {});
    if (!trial) {
        return true;
    }
    trial->dispose();
    return false;
}

void BarShortcuts::removeMonitor() {
    for (const auto& token : monitor_) {
        if (token) {
            token->dispose();
        }
    }
    monitor_.clear();
    claimedCombos_.clear();
}

bool BarShortcuts::handleKeyDown(const platform::Event& event) {
    platform::assertMainThread("BarShortcuts.handleKeyDown");
    const auto command = keymap_.command(event.modifierFlags, event.keyCode);
    if (!command) {
        return false;
    }
    dispatchLater(*command);
    return true;
}

void BarShortcuts::dispatchLater(const std::string& commandID) {
    if (parts_.commands.expired()) {
        return;
    }
    platform::spawn(*parts_.executor, &dispatchCommand, parts_.commands, commandID).detach();
}

platform::Task<void> BarShortcuts::stepGroupWindow(bool forward) {
    platform::assertMainThread("BarShortcuts.stepGroupWindow");
    const auto order = parts_.windows->focusOrder();
    const std::optional<ItemIdentity> active =
        order.empty() ? std::nullopt : std::optional<ItemIdentity>(order.front());
    auto listed = userGroupWindows(active);
    // Outside every user group the active window's group is its application's, as the bar shows
    // it.
    if (listed.empty()) {
        listed = GroupClickCycle::applicationWindows(active, parts_.windows->currentWindows());
    }
    std::optional<ItemIdentity> target;
    if (listed.size() >= 2) {
        const auto step = [&](const std::optional<ItemIdentity>& from) {
            return forward ? GroupClickCycle::next(listed, from)
                           : GroupClickCycle::previous(listed, from);
        };
        target = step(active);
        // A window that takes no input (an ornament, a clock) would only be raised, leaving the
        // active window where it was and the next step at that same window for good: the step
        // goes on past it, to the next one that takes the focus.
        for (std::size_t passed = 1; target && target != active &&
                                     !parts_.windows->takesFocus(*target) && passed < listed.size();
             ++passed) {
            target = step(target);
        }
        if (target && (target == active || !parts_.windows->takesFocus(*target))) {
            target.reset();
        }
    }
    platform::debugLog([&] {
        return std::string("group window step ") + (forward ? "forward" : "backward") + " from " +
               (active ? active->token : std::string("no active window")) + " over " +
               std::to_string(listed.size()) + " window(s) to " +
               (target ? target->token : std::string("none"));
    });
    return activateWindow(parts_.verbs, std::move(target));
}

std::vector<ItemIdentity>
BarShortcuts::userGroupWindows(const std::optional<ItemIdentity>& active) const {
    return GroupClickCycle::userGroupWindows(active, parts_.userGroups->records(),
                                             parts_.windows->currentWindows());
}

} // namespace vorlane::input
