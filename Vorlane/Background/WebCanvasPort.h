// The program's canvases: each one a sealed web view that serves only the stored files it was
// made for under the asset scheme, runs the canvas script in every page, and paints into a view
// beneath the panel's drawing. The engine's idle code and freed heap are handed back a while after
// a canvas is shown and once none has been shown for a minute. Without a readied web engine (a
// process that did not ready it before its application object) no canvas is made, and canvas
// materials draw their fills.
#pragma once

#include "Hosting/Canvas/CanvasEngineRest.h"
#include "Hosting/Materials/CanvasMaterialRealizer.h"
#include "Hosting/Media/AssetMeasurements.h"
#include "Platform/Scheduling/Executor.h"
#include "Vorlane/Background/BarBackgroundSurfaceView.h"
#include "Vorlane/Background/CanvasBridge.h"

#include <filesystem>
#include <memory>

namespace vorlane {

namespace platform {
class WebCanvasView;
} // namespace platform

// Main thread only.
class WebCanvasPort final : public CanvasPort {
public:
    // `measurements` may be null: a request then measures its file as it comes.
    WebCanvasPort(std::filesystem::path storeDirectory,
                  std::shared_ptr<AssetMeasurements> measurements, platform::Executor& executor);

    std::shared_ptr<HostedCanvas> makeCanvas(const CanvasRequest& request) override;

    // The view that shows a canvas this port made; null for any other content.
    static std::shared_ptr<platform::View>
    hostedView(const std::shared_ptr<HostedSurfaceContent>& content);
    static HostedSurfaceViews hostedViews();
    // The web page a view this port made for a canvas shows; null for any other view.
    static std::shared_ptr<platform::WebCanvasView>
    shownWebView(const std::shared_ptr<platform::View>& hostedView);

private:
    std::filesystem::path storeDirectory_;
    std::shared_ptr<AssetMeasurements> measurements_;
    platform::Executor* executor_;
    // Hands back what the engine no longer runs once a canvas has settled, and all it can once
    // none has been shown for a while.
    std::shared_ptr<CanvasEngineRest> rest_;
};

} // namespace vorlane
