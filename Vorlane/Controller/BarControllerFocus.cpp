// Focus mode's place in the bar controller: the controller of Focus mode made over the focus
// extension's settings, the user groups, the render pass and the bar's place on screen.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Controller/FocusModeController.h"

namespace vorlane {

// Gives Focus mode its view of the bar through a host of callbacks, and passes later requests on
// to the resulting controller. The callbacks hold the bar controller weakly, because it owns
// focusMode_ and a strong hold would keep both alive in a circle; once it is gone they answer with
// empty or default values. The other methods do nothing, or return early, until buildFocusMode has
// made focusMode_.
void BarController::buildFocusMode() {
    // Both services are needed. Without them focusMode_ is not made, which is why its users test
    // it for null.
    if (!services_.focusBehavior || !services_.workspace) {
        return;
    }
    const std::weak_ptr<BarController> self = weak_from_this();
    FocusModeHost host;
    host.setting = [self](const std::string& key) -> std::optional<std::string> {
        const auto controller = self.lock();
        return controller ? controller->settingText(builtin::focus, key) : std::nullopt;
    };
    host.writeSetting = [self](const std::string& key, const std::string& value) {
        const auto controller = self.lock();
        if (controller && controller->settingsCoordinator_) {
            controller->settingsCoordinator_->writeSetting(builtin::focus, key, value);
        }
    };
    host.groupMembers = [self] {
        // One list per user group in the order of the store, copied on each call, so the caller
        // holds no reference into the records.
        std::vector<std::vector<ItemIdentity>> groups;
        if (const auto controller = self.lock()) {
            for (const auto& record : controller->userGroupStore_->records()) {
                groups.push_back(record.memberIdentities);
            }
        }
        return groups;
    };
    host.requestRedraw = [self] {
        const auto controller = self.lock();
        if (!controller) {
            return;
        }
        // The concealed mark reads the ledger; applying it again parks the work that the
        // coalesced pass brings to the bar.
        controller->resolution_->invalidateDecoration(std::string(builtin::focus) + ".concealed");
        // Without a render coordinator the mark is still invalidated, but no pass is asked for.
        if (controller->renderCoordinator_) {
            controller->renderCoordinator_->refreshPendingWork();
        }
    };
    host.availableArea = [self] {
        const auto controller = self.lock();
        return controller ? controller->focusAvailableArea() : platform::Rect{};
    };
    host.splitAxis = [self] {
        const auto controller = self.lock();
        // The axis follows the bar's orientation at the time of the call: a bar on a vertical edge
        // gives a vertical split, anything else, a missing controller included, a horizontal one.
        return controller && controller->shape_->edge.orientation == Orientation::vertical
                   ? MaximizeFrame::SplitAxis::vertical
                   : MaximizeFrame::SplitAxis::horizontal;
    };
    host.itemAt = [self](platform::Point screen) -> std::optional<ItemIdentity> {
        const auto controller = self.lock();
        return controller && controller->inputRouter_
                   ? controller->inputRouter_->itemIdentityAtScreenPoint(screen)
                   : std::nullopt;
    };
    host.pointerLocation = [] { return platform::EventMonitors::shared().mouseLocation(); };
    focusMode_ =
        FocusModeController::create(services_.workspace, services_.focusBehavior, std::move(host));
}

// Only installs the peek monitors again; it neither applies nor lifts Focus mode, which
// reapplyFocusMode does.
void BarController::reloadFocusMode() {
    if (focusMode_) {
        focusMode_->installPeekMonitors();
    }
}

void BarController::disableFocusMode() {
    if (focusMode_) {
        focusMode_->disable();
    }
}

void BarController::applyFocusModeToFrontmost() {
    if (focusMode_) {
        focusMode_->applyToFrontmost();
    }
}

void BarController::reapplyFocusMode() {
    if (!focusMode_) {
        return;
    }
    // The monitors are installed again whether Focus mode is on or off; only then does its present
    // state decide between applying it to the frontmost application and disabling it.
    focusMode_->installPeekMonitors();
    if (focusMode_->isEnabled()) {
        focusMode_->applyToFrontmost();
    } else {
        focusMode_->disable();
    }
}

// Worked out anew on each call from the current screen, edge and reserve-space setting, so a
// change to one of them counts at the next call without any notice to Focus mode.
platform::Rect BarController::focusAvailableArea() const {
    const auto& screen = shape_->screen;
    return MaximizeFrame::availableArea(
        screen.frame.size.height, screen.visibleFrame, chromeSetting("reserve-space"),
        chromeCoordinator_->reservedScreenZone(screen), shape_->edge);
}

} // namespace vorlane
