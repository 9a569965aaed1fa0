// Keyboard access to the bar: entering, moving the ring, activating and leaving.
#include "Vorlane/Controller/BarKeyboardAccessController.h"

#include "Engine/Layout/BarFocusTraversal.h"
#include "Hosting/SharedConfiguration/ShippedKeyDefaults.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <stdexcept>

namespace vorlane {

// Refusing a null panel here is what lets the other methods use substrate_ without checking it.
std::shared_ptr<BarKeyboardAccessController>
BarKeyboardAccessController::make(std::shared_ptr<BarPanelSubstrate> substrate) {
    if (!substrate) {
        throw std::invalid_argument("BarKeyboardAccessController: no panel");
    }
    return std::shared_ptr<BarKeyboardAccessController>(
        new BarKeyboardAccessController(std::move(substrate)));
}

// Unlike make, answers a missing panel with null instead of throwing. The command handler is
// installed whether or not access is enabled; `enabled` governs the hotkey. The caller has to keep
// the returned pointer, because the handler does nothing once the controller is gone.
std::shared_ptr<BarKeyboardAccessController>
BarKeyboardAccessController::install(std::shared_ptr<BarPanelSubstrate> panel, bool enabled) {
    if (!panel) {
        return nullptr;
    }
    auto access = make(panel);
    // The controller owns the panel, so a handler owning the controller in turn could keep both
    // alive for good.
    const std::weak_ptr<BarKeyboardAccessController> weak = access;
    (void)panel->installKeyboardNavigation([weak](BarKeyboardCommand command) {
        if (const auto held = weak.lock()) {
            held->handle(command);
        }
    });
    access->setEnabled(enabled);
    return access;
}

BarKeyboardAccessController::BarKeyboardAccessController(
    std::shared_ptr<BarPanelSubstrate> substrate)
    : substrate_(std::move(substrate)) {}

void BarKeyboardAccessController::setEnabled(bool enabled) {
    platform::assertMainThread("BarKeyboardAccessController.setEnabled");
    if (enabled) {
        // weak_from_this needs a shared owner to exist already. Called from the constructor it
        // would be empty, and the hotkey would do nothing.
        const std::weak_ptr<BarKeyboardAccessController> weak = weak_from_this();
        const KeyCombo& entry = ShippedKeyDefaults::keyboardAccessEntry;
        substrate_->installKeyboardAccessHotkey(entry.modifiers, entry.keyCode, [weak] {
            if (const auto self = weak.lock()) {
                self->toggleKeyboardAccess();
            }
        });
        return;
    }
    substrate_->removeKeyboardAccessHotkey();
    // Switching access off in the middle of a session also ends it, so no ring stays behind.
    if (substrate_->isKeyboardAccessActive()) {
        leaveKeyboardAccess();
    }
}

void BarKeyboardAccessController::toggleKeyboardAccess() {
    platform::assertMainThread("BarKeyboardAccessController.toggleKeyboardAccess");
    // A set index means a session is running, so the same hotkey enters and leaves.
    if (focusedIndex_) {
        leaveKeyboardAccess();
        return;
    }
    const auto views = itemViews();
    // With no items no session starts, which also keeps index 0 and views.front() valid below.
    if (views.empty()) {
        return;
    }
    substrate_->enterKeyboardAccess();
    focusedIndex_ = 0;
    ring(focusedIndex_, views);
    // A refusal leaves the ring where it is.
    (void)substrate_->makeFirstResponder(views.front());
}

void BarKeyboardAccessController::handle(BarKeyboardCommand command) {
    platform::assertMainThread("BarKeyboardAccessController.handle");
    const auto views = itemViews();
    const auto count = static_cast<std::int64_t>(views.size());
    // The views are read anew for each command, so the stored index may be stale: index 4 means
    // nothing once three views are left.
    const auto start = BarFocusTraversal::clamp(focusedIndex_, count);
    switch (command) {
    case BarKeyboardCommand::moveForward:
    case BarKeyboardCommand::moveBackward: {
        const auto direction = command == BarKeyboardCommand::moveForward
                                   ? BarFocusDirection::forward
                                   : BarFocusDirection::backward;
        focusedIndex_ = BarFocusTraversal::move(start, direction, count);
        ring(focusedIndex_, views);
        // The range is checked before the cast, as a negative index would turn into a huge
        // std::size_t.
        if (focusedIndex_ && *focusedIndex_ >= 0 && *focusedIndex_ < count) {
            (void)substrate_->makeFirstResponder(views[static_cast<std::size_t>(*focusedIndex_)]);
        }
        return;
    }
    case BarKeyboardCommand::activate:
        if (start) {
            // Indexed without a check of its own, so this relies on clamp returning either nothing
            // or a position within the current views.
            const auto& view = views[static_cast<std::size_t>(*start)];
            // Only one of the two handlers runs, the accessibility one first. With neither set,
            // activating just leaves.
            if (view->onAccessibilityActivate) {
                view->onAccessibilityActivate();
            } else if (const auto& onClick = view->parameters().onClick) {
                onClick(view->identity());
            }
        }
        leaveKeyboardAccess();
        return;
    case BarKeyboardCommand::dismiss:
        leaveKeyboardAccess();
        return;
    }
}

// focusedIndex_ counts in the order of this list.
std::vector<std::shared_ptr<BoxItemView>> BarKeyboardAccessController::itemViews() const {
    return itemViewsAmong(substrate_->containerAccessibilityChildren());
}

// An empty index clears every ring. Moving from 0 to 1 among three views changes views 0 and 1 and
// leaves view 2 alone.
void BarKeyboardAccessController::ring(std::optional<std::int64_t> index,
                                       const std::vector<std::shared_ptr<BoxItemView>>& views) {
    for (std::size_t at = 0; at < views.size(); ++at) {
        const auto& view = views[at];
        const bool ringed = index && *index == static_cast<std::int64_t>(at);
        // Skipping unchanged views spares them a layout and keeps their ring fill from being
        // hidden again.
        if (view->isKeyboardFocused() == ringed) {
            continue;
        }
        view->setKeyboardFocused(ringed);
        view->focusRingLayer()->setHidden(!ringed);
        // Shown again once the view lays the ring out against what is behind it.
        view->focusRingFillLayer()->setHidden(true);
        view->setNeedsLayout(true);
    }
}

void BarKeyboardAccessController::leaveKeyboardAccess() {
    focusedIndex_.reset();
    // The views are fetched again because an activation handler may have changed them since the
    // command began.
    ring(std::nullopt, itemViews());
    substrate_->exitKeyboardAccess();
}

} // namespace vorlane
