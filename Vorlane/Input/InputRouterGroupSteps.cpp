// Stepping through the windows of the frontmost window's user group from the keyboard.
#include "Hosting/Interaction/GroupClickCycle.h"
#include "Vorlane/Input/InputRouter.h"

namespace vorlane::input {

// Works out the window to step to from the current focus order, taking its first entry as the
// active window, and then invokes the activate verb on it. The router is locked only while the
// target is chosen; verbs is copied out so that the awaited call needs no router.
platform::Task<void> InputRouter::stepGroupWindow(std::weak_ptr<InputRouter> router,
                                                  std::vector<UserGroupRecord> groups,
                                                  bool forward) {
    std::shared_ptr<VerbInvoking> verbs;
    std::optional<ItemIdentity> target;
    {
        const auto self = router.lock();
        if (!self) {
            co_return;
        }
        const auto& windows = self->services_.windows;
        const auto order = windows->focusOrder();
        const std::optional<ItemIdentity> active =
            order.empty() ? std::nullopt : std::optional(order.front());
        const auto listed =
            GroupClickCycle::userGroupWindows(active, groups, windows->currentWindows());
        // With fewer than two listed windows there is nothing to step to.
        if (listed.size() < 2) {
            co_return;
        }
        target = forward ? GroupClickCycle::next(listed, active)
                         : GroupClickCycle::previous(listed, active);
        verbs = self->services_.verbs;
    }
    if (target) {
        co_await verbs->invoke("activate", std::move(*target), std::nullopt);
    }
}

} // namespace vorlane::input
