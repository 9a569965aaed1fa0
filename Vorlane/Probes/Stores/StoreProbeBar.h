// The bar the store probes check: a started controller over the drag-probe stand-ins with no
// windows and one Space of the probe's own, its configuration, bar-state and history stores
// pointed into a scratch root named after the probe, and, when asked, an asset store of its own
// in that root. And the way back.
#pragma once

#include "Vorlane/Probes/ProbeTable.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {
class AssetStore;
class BarController;
} // namespace vorlane

namespace vorlane::probes {

struct StoreProbeBar {
    std::shared_ptr<BarController> controller;
    // "vorlane-probe-<name>-<UUID>" in the temporary folder.
    std::filesystem::path root;
    // On "assets" in the root; null unless asked for.
    std::shared_ptr<AssetStore> assets;
};

// Points the stores into a new scratch root, builds the bar on the primary screen's frames (moved
// far off every screen unless the launch allows on-screen running) and starts it. None, with the
// stores already pointed back, when the bar cannot be built. Main thread only.
std::optional<StoreProbeBar> startStoreProbeBar(const ProbeRun& run, std::string_view name,
                                                bool ownAssets);

// Stops the bar; it may be started again only by building a new one.
void stopStoreProbeBar(const StoreProbeBar& bar);

// Points the stores back at what they named before the scratch root was made (the launch
// root's, never none) and removes the root with everything under it, a removal error ignored.
// A root that is not the latest scratch root still in force is neither removed nor touched, so
// nothing outside a folder made for a probe is ever deleted. Main thread only.
void clearProbeStoresAndRemoveDirectory(const std::filesystem::path& root);

} // namespace vorlane::probes
