// Where the settle glide of a dropped application group starts: on a bar that fuses each
// application's windows into one item, the dropped item glides into its new slot from where it
// was let go (centred under the pointer), never from its old slot, nor from a stale frame its
// view happened to carry.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeRun.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
class BarController;
}

namespace vorlane::probes {

// Windows "probe.fused.<name>.<i>" for i from 1 to `count` (at least one), owned by
// "app.vorlane.probe.fused.<name>", titled "<title> <i>".
std::vector<WindowInfo> makeFusedProbeWindows(const std::string& name, const std::string& title,
                                              int count);
// The fixture's fourteen windows of four applications: x 2, y 3, z 4, w 5.
std::vector<WindowInfo> fusedProbeRecords();
// "group:app:app.vorlane.probe.fused.<name>".
std::string fusedGroupIdentity(const std::string& name);
// A fixture bar over `records` with grouping by application on and labels on.
platform::Task<std::shared_ptr<BarController>>
makeFusedProbeBarController(std::shared_ptr<DragProbeWindowService> windows,
                            std::shared_ptr<DragProbeSpaceService> spaces,
                            platform::Executor* executor);

// "(x, y, width, height)", each number in its shortest decimal form; "none" without one.
std::string rectText(const std::optional<platform::Rect>& rect);

// The dropped glide started where it was let go: within half a point of `expected` on both
// axes, and the only glide.
bool fusedGlideStartsAtRelease(const std::vector<platform::Rect>& glides, platform::Point expected);
// The glide was drawn from the origin the motion pass decided (within 2 points), and not from
// the stale frame the view carried.
bool rebuildGlideDrawnFromDecided(const std::optional<platform::Rect>& decided,
                                  const std::optional<platform::Rect>& physical,
                                  const platform::Rect& stale);

void runDragFusedOriginProbe(const ProbeRun& run);

} // namespace vorlane::probes
