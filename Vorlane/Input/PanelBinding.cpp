// The panel's readings and right clicks for the router.
#include "Vorlane/Input/PanelBinding.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane::input {

void bindPanel(InputRouterServices& services, std::weak_ptr<const BarPanelSubstrate> panel) {
    // The lock is taken anew at every call, so a reading is the panel's frame at that moment, and
    // the services can outlive the panel without keeping it alive.
    services.barFrame = [panel]() -> std::optional<platform::Rect> {
        if (const auto substrate = panel.lock()) {
            return substrate->currentFrame();
        }
        return std::nullopt;
    };
    services.isBarConcealed = [panel] {
        const auto substrate = panel.lock();
        // A panel that is gone counts as concealed, and testing for it first keeps the null
        // pointer from being read.
        return !substrate || substrate->concealment().concealsPanel();
    };
}

std::shared_ptr<RightClickReinjector> installRightClickRouting(BarPanelSubstrate& panel,
                                                               std::weak_ptr<InputRouter> router,
                                                               bool automationReinjection) {
    return panel.installRightClickReinjection(
        automationReinjection, [router = std::move(router)](const platform::Event& event) {
            platform::assertMainThread("InputRouter.rightClick");
            // The router is held for the length of the call; a click that arrives after it is gone
            // is dropped.
            if (const auto strong = router.lock()) {
                strong->handleRightClick(event);
            }
        });
}

} // namespace vorlane::input
