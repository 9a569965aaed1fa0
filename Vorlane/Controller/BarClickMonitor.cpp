// The bar's click monitor over the input coordinator.
#include "Vorlane/Controller/BarClickMonitor.h"

#include "Vorlane/Input/InputEvents.h"

namespace vorlane {

void monitorBarClicks(const std::shared_ptr<InputRouting>& input,
                      platform::EventMonitors& monitors) {
    const std::weak_ptr<InputRouting> weak = input;
    input->setClickMonitor(monitors.addLocalMonitor(
        input::clickMonitorMask,
        [weak](const platform::Event& event) -> std::optional<platform::Event> {
            if (auto routing = weak.lock()) {
                return routing->handleClickMonitorEvent(event);
            }
            return event;
        }));
}

} // namespace vorlane
