// A fixture bar launched with launch overrides of the probe's own: the edge, sizing and grouping
// a launch for interface tests pins are read from an environment the probe hands over, never
// from the process environment (which Qt's threads read while the bar runs).
#pragma once

#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarHandle.h"
#include "Vorlane/Controller/LaunchOverrides.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vorlane::probes {

// An environment that answers the values of `values` and nothing else.
LaunchOverrides::Environment probeLaunchEnvironment(std::map<std::string, std::string> values);

// Points the stores into a new private scratch folder named after `name` (nothing written there,
// so the bar starts from an empty store), runs `seed` (which may write the store's files where
// the stores now point), builds the program's bar over the stand-ins on the stage's screen with
// `environment` as its launch environment, not started. Null, with the stores given back, when it
// cannot be built. Undone by tearDownProbeBar. Main thread only.
std::shared_ptr<BarController> buildProbeBarWithEnvironment(
    std::shared_ptr<DragProbeWindowService> windows, std::shared_ptr<DragProbeSpaceService> spaces,
    std::string_view name, LaunchOverrides::Environment environment,
    const ProbeBarStage& stage = ProbeBarStage::program(), const std::function<void()>& seed = {});

} // namespace vorlane::probes
