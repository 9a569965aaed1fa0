// The drag probes' one-Space fixture bar over a list of made-up windows: the window service lists
// them in order and the one Space, current, holds them all. Its drags and readings are those of
// ProbeBarDrag and ProbeBarReadings. Main thread only.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarHandle.h"
#include "Sources/Windows/WindowInfo.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The Space every drag fixture bar shows.
inline constexpr std::string_view dragProbeSpaceID = "probe.space";

struct DragFixtureBar {
    // Null when the bar could not be staged.
    std::shared_ptr<BarController> controller;
    std::shared_ptr<DragProbeWindowService> windows;
    std::shared_ptr<DragProbeSpaceService> spaces;
};

// The fixture bar over `windows`, its bar state starting without groups.
platform::Task<DragFixtureBar> makeFixtureBar(std::vector<WindowInfo> windows,
                                              ProbeBarStage stage = ProbeBarStage::program());

} // namespace vorlane::probes
