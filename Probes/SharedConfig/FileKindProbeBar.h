// The file-kind check's bar: a started controller over the drag-probe stand-ins with no windows
// and one desktop of its own, over the stores as they are pointed now, whose configuration doors
// see the settings destinations a settings window would lay out over this bar's declared panes.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <memory>
#include <string_view>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// Null when it cannot be built. Main thread only.
std::shared_ptr<BarController> startFileKindProbeBar(const ProbeRun& run, std::string_view name);

} // namespace vorlane::probes
