/*
 * Builds fixture parts from the program's own classes, so a check exercises the same canvas port
 * and tracking view as the bar. Both makers assert the main thread and hand back a new shared
 * object on each call, keeping no reference here.
 */
#include "Probes/Seam/FixtureMakers.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Web/WebCanvasView.h"
#include "Vorlane/Background/WebCanvasPort.h"
#include "Vorlane/Chrome/BarLeaveTrackingView.h"

#include <utility>

namespace vorlane::driving {

std::shared_ptr<CanvasPort> makeProgramCanvasPort(const std::filesystem::path& storeDirectory,
                                                  std::shared_ptr<AssetMeasurements> measurements,
                                                  platform::Executor& executor) {
    platform::assertMainThread("driving.makeProgramCanvasPort");
    return std::make_shared<WebCanvasPort>(storeDirectory, std::move(measurements), executor);
}

// Works in two steps: the content is resolved to its hosted view, then that view to the web view
// it shows.
std::shared_ptr<platform::WebCanvasView>
programCanvasWebView(const std::shared_ptr<HostedSurfaceContent>& content) {
    return WebCanvasPort::shownWebView(WebCanvasPort::hostedView(content));
}

std::shared_ptr<platform::View> makeLeaveTracker(const platform::Rect& frame) {
    platform::assertMainThread("driving.makeLeaveTracker");
    return std::make_shared<BarLeaveTrackingView>(frame);
}

} // namespace vorlane::driving
