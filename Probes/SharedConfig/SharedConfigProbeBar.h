// The bar the shared-file checks offer packages to: a started controller over the drag-probe
// stand-ins with no windows and one Space of the check's own, over the stores as they are pointed
// now, whose configuration reads the settings window's own pages as the parts a shared file is
// made of.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <memory>
#include <string_view>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// Started, on the primary screen's frames (moved far off every screen unless the launch allows
// on-screen running); null when it cannot be built. Main thread only.
std::shared_ptr<BarController> startSharedConfigProbeBar(const ProbeRun& run,
                                                         std::string_view name);

} // namespace vorlane::probes
