// The file-kind check's bar: a started controller over the drag-probe stand-ins with no windows
// and one desktop of its own, over the stores as they are pointed now, whose configuration doors
// see the settings destinations a settings window would lay out over this bar's declared panes, and
// whose configuration panels record what they are asked to show instead of showing it.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

struct FileKindProbeBar {
    // Null when the bar could not be built.
    std::shared_ptr<BarController> controller;
    // Every alert, save panel and open panel the bar asked its configuration panels for, in order;
    // none is shown.
    std::function<std::vector<std::string>()> modals;
};

// Main thread only.
FileKindProbeBar startFileKindProbeBar(const ProbeRun& run, std::string_view name);

} // namespace vorlane::probes
