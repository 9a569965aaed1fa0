// The web engine's switches a canvas runs under beyond the ones every web view needs. The bar
// shows at most one small page at a time, so the engine keeps one renderer process whose script
// heap and painting are sized for such a page instead of for a browser's tabs.
#pragma once

#include <string>
#include <vector>

namespace vorlane::CanvasEngineSwitches {

// One renderer process for every canvas, a script heap capped at `scriptHeapMiB`, and one
// raster thread.
inline constexpr int scriptHeapMiB = 64;
const std::vector<std::string>& all();

} // namespace vorlane::CanvasEngineSwitches
