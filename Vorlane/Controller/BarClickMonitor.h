// The bar's click monitor: one local monitor of the events the input router takes as clicks,
// handing each to the controller's input coordinator.
#pragma once

#include "Platform/UI/Events.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <memory>

namespace vorlane {

// Adds the monitor and gives its token to the coordinator, which keeps it until its teardown.
// The monitor holds the coordinator weakly: once it is gone, every event passes on.
void monitorBarClicks(const std::shared_ptr<InputRouting>& input,
                      platform::EventMonitors& monitors);

} // namespace vorlane
