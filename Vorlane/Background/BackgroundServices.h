// What the bar's background draws with beyond the settings: the stored media, what is known of
// each stored file, the worker their reads run on, and the sealed canvas with the view that shows
// it. Any of them may be missing: a canvas material then draws its fill alone, and picked media
// is refused as a store that cannot keep it.
#pragma once

#include "Hosting/Materials/CanvasMaterialRealizer.h"
#include "Hosting/Media/AssetMeasurements.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/OpenPanels.h"
#include "Vorlane/Background/BarBackgroundSurfaceView.h"

#include <memory>

namespace vorlane {

struct BackgroundServices {
    std::shared_ptr<AssetStore> assets;
    std::shared_ptr<AssetMeasurements> measurements;
    // Must outlive whatever holds these services.
    platform::Worker* worker = nullptr;
    // Where a picked video is converted into one the canvas plays: a worker of its own, since a
    // conversion takes seconds and the reads of the media shown meanwhile must not wait behind
    // it. Missing, conversions run on `worker`. Must outlive whatever holds these services.
    platform::Worker* conversionWorker = nullptr;
    // Where canvases come from, and the view that shows a hosted canvas on the panel.
    std::shared_ptr<CanvasPort> canvases;
    HostedSurfaceViews hostedViews;
    // The panel a pick is chosen in and the alert that tells why one was refused.
    std::shared_ptr<platform::OpenPanelPresenter> openPanels;
    std::shared_ptr<platform::AlertPresenter> alerts;
    // The standard user defaults, where the automatic reclaim's preference is kept.
    std::shared_ptr<platform::UserDefaults> defaults;
};

} // namespace vorlane
