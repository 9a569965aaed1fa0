// The bar's keys: the shortcuts that run the bar's commands from anywhere, the two commands that
// step through the windows of the frontmost window's user group, and keyboard access to the bar.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/GroupClickCycle.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Interaction/KeyboardAccessPreference.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarKeyboardAccessController.h"
#include "Vorlane/Controller/BuiltInFeatures.h"
#include "Vorlane/Input/VerbRouter.h"

namespace vorlane {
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

platform::Task<void> activateWindow(std::shared_ptr<input::VerbRouter> verbs,
                                    std::optional<ItemIdentity> target) {
    if (!target) {
        co_return;
    }
    co_await verbs->invoke(std::string(input::VerbRouter::activateVerb), std::move(*target),
                           std::nullopt);
}

} // namespace

void BarController::loadShortcutsExtension() {
    builtIns_->reloadFeature(BuiltInFeatures::row(builtin::shortcuts));
}

void BarController::reinstallKeymapMonitor() {
    (void)loader_->deactivate(builtin::shortcuts);
    loadShortcutsExtension();
    installKeymapMonitor();
}

void BarController::installKeymapMonitor() {
    platform::assertMainThread("BarController.installKeymapMonitor");
    removeKeymapMonitor();
    keymap_ = settingsCoordinator_->liveKeymap();
    const auto installable = keymap_.installable();
    if (installable.empty()) {
        return;
    }
    const std::weak_ptr<BarController> weak = weak_from_this();
    if (platform::plantedFault("keymap-local-monitor-swallows-bare-keys")) {
        // The fault of a monitor inside the program: a bound key with no modifier runs its
        // command and never reaches the view that has the focus.
        keymapMonitor_.push_back(platform::EventMonitors::shared().addLocalMonitor(
            platform::eventMask(platform::EventType::keyDown),
            [weak](const platform::Event& event) -> std::optional<platform::Event> {
                const auto self = weak.lock();
                if (self && (event.modifierFlags & KeyCombo::comboMask) == 0 &&
                    self->handleKeymapKeyDown(event)) {
                    return std::nullopt;
                }
                return event;
            }));
    }
    const auto deliver = [weak](const platform::Event& event) {
        platform::assertMainThread("BarController.keymapMonitor");
        if (const auto self = weak.lock()) {
            (void)self->handleKeymapKeyDown(event);
        }
    };
    if (!services_.hotkeys) {
        keymapMonitor_.push_back(platform::EventMonitors::shared().addGlobalMonitor(
            platform::eventMask(platform::EventType::keyDown), deliver));
        return;
    }
    // The desktop hands other programs' key presses over without their modifiers, so each
    // combination is claimed; a claimed press comes with exactly the claimed modifiers.
    for (const auto& [id, combo] : installable) {
        auto claim =
            services_.hotkeys->claim(combo.modifiers, combo.keyCode, [deliver, combo = combo] {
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
        keymapMonitor_.push_back(std::move(claim));
        claimedCombos_.insert({combo.modifiers, combo.keyCode});
    }
}

bool BarController::shortcutHeldElsewhere(const std::string& comboText) {
    platform::assertMainThread("BarController.shortcutHeldElsewhere");
    const auto combo = KeyCombo::parse(comboText);
    if (!combo || !services_.hotkeys ||
        claimedCombos_.contains({combo->modifiers, combo->keyCode})) {
        return false;
    }
    // Asked of the desktop itself: a claim another program's grab refuses, let go at once when
    // it is granted (the keymap's own install claims it again).
    const auto trial = services_.hotkeys->claim(combo->modifiers, combo->keyCode, [] {});
    if (!trial) {
        return true;
    }
    trial->dispose();
    return false;
}

void BarController::removeKeymapMonitor() {
    for (const auto& token : keymapMonitor_) {
        if (token) {
            token->dispose();
        }
    }
    keymapMonitor_.clear();
    claimedCombos_.clear();
}

bool BarController::handleKeymapKeyDown(const platform::Event& event) {
    platform::assertMainThread("BarController.handleKeymapKeyDown");
    const auto command = keymap_.command(event.modifierFlags, event.keyCode);
    if (!command) {
        return false;
    }
    dispatchCommandLater(*command);
    return true;
}

void BarController::dispatchCommandLater(const std::string& commandID) {
    if (!commands_) {
        return;
    }
    platform::spawn(*services_.executor, &dispatchCommand,
                    std::weak_ptr<CommandRegistryHost>(commands_), commandID)
        .detach();
}

platform::Task<void> BarController::stepGroupWindow(bool forward) {
    platform::assertMainThread("BarController.stepGroupWindow");
    const auto order = services_.windows->focusOrder();
    const std::optional<ItemIdentity> active =
        order.empty() ? std::nullopt : std::optional<ItemIdentity>(order.front());
    auto listed = userGroupWindows(active);
    // Outside every user group the active window's group is its application's, as the bar shows
    // it.
    if (listed.empty()) {
        listed = GroupClickCycle::applicationWindows(active, services_.windows->currentWindows());
    }
    std::optional<ItemIdentity> target;
    if (listed.size() >= 2) {
        target = forward ? GroupClickCycle::next(listed, active)
                         : GroupClickCycle::previous(listed, active);
    }
    platform::debugLog([&] {
        return std::string("group window step ") + (forward ? "forward" : "backward") + " from " +
               (active ? active->token : std::string("no active window")) + " over " +
               std::to_string(listed.size()) + " window(s) to " +
               (target ? target->token : std::string("none"));
    });
    return activateWindow(verbs_, std::move(target));
}

std::vector<ItemIdentity>
BarController::userGroupWindows(const std::optional<ItemIdentity>& active) const {
    return GroupClickCycle::userGroupWindows(active, userGroupStore_->records(),
                                             services_.windows->currentWindows());
}

void BarController::buildKeyboardAccess() {
    const auto panel = substrate_->barPanel();
    if (!panel) {
        return;
    }
    keyboardAccessController_ = BarKeyboardAccessController::make(panel);
    const std::weak_ptr<BarKeyboardAccessController> weak = keyboardAccessController_;
    (void)panel->installKeyboardNavigation([weak](BarKeyboardCommand command) {
        if (const auto access = weak.lock()) {
            access->handle(command);
        }
    });
    keyboardAccessController_->setEnabled(KeyboardAccessPreference(services_.defaults).isEnabled());
}

} // namespace vorlane
