// Parts a check makes for itself, as the program makes them, and owns: never a bar's, so acting
// on them changes no bar. A canvas port over a store folder of the check's own, the web view of a
// canvas such a port made, and a leave tracker like the auto-hiding bar's. Main thread only.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <filesystem>
#include <memory>

namespace vorlane {

class AssetMeasurements;
class CanvasPort;
class HostedSurfaceContent;

namespace platform {
class Executor;
class View;
class WebCanvasView;
} // namespace platform

namespace driving {

// A canvas port as the program makes its canvases (each a sealed web view serving only the
// stored files it was made for, running the canvas script), over a store folder and its
// measurements (or none), made anew for a check's own realizers and owned by the check; and the
// web view showing a canvas such a port made, null for any other content.
std::shared_ptr<CanvasPort> makeProgramCanvasPort(const std::filesystem::path& storeDirectory,
                                                  std::shared_ptr<AssetMeasurements> measurements,
                                                  platform::Executor& executor);
std::shared_ptr<platform::WebCanvasView>
programCanvasWebView(const std::shared_ptr<HostedSurfaceContent>& content);

// A view like the one that tells the auto-hiding bar the pointer left it, made anew for a check
// to lay out itself: its tracked area covers its bounds, and follows them each time it is laid
// out after a change of size. It belongs to the check, never to a bar.
std::shared_ptr<platform::View> makeLeaveTracker(const platform::Rect& frame);

} // namespace driving

} // namespace vorlane
