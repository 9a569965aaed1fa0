// The bar the store probes check: a started controller over the drag-probe stand-ins with no
// windows and one Space of the probe's own, its configuration, bar-state and history stores
// pointed into a scratch root named after the probe, and, when asked, an asset store of its own
// in that root. And the way back.
#pragma once

#include "Hosting/Settings/SettingsListRow.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"

#include <functional>
#include <vector>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::platform {
class UserDefaults;
} // namespace vorlane::platform

namespace vorlane {
class AssetStore;
class BarController;
} // namespace vorlane

namespace vorlane::probes {

struct StoreProbeBar {
    std::shared_ptr<BarController> controller;
    // A private "vorlane-probe-<name>-XXXXXX" in the temporary folder.
    std::filesystem::path root;
    // On "assets" in the root; null unless asked for.
    std::shared_ptr<AssetStore> assets;
    // The user defaults the bar's media parts read; a fresh in-memory suite when asked for.
    std::shared_ptr<platform::UserDefaults> defaults;
};

// Points the stores into a new scratch root, builds the bar on the primary screen's frames (moved
// far off every screen unless the launch allows on-screen running) and starts it. None, with the
// stores already pointed back, when the bar cannot be built. Main thread only.
std::optional<StoreProbeBar> startStoreProbeBar(const ProbeRun& run, std::string_view name,
                                                bool ownAssets, bool ownDefaults = false);

// The same bar over the stores as they are pointed now, for a probe that points them itself;
// every part that reads user defaults reads `defaults`. Started; none when it cannot be built.
// Main thread only.
std::shared_ptr<BarController>
startBarOverPointedStores(const ProbeRun& run, std::string_view name,
                          std::shared_ptr<platform::UserDefaults> defaults);
// A new bar over the scratch root of `previous`, which must be stopped: a quit and a restart
// over the same stores. None when it cannot be built; the root stays in force either way.
std::optional<StoreProbeBar> restartStoreProbeBar(const ProbeRun& run, std::string_view name,
                                                  const StoreProbeBar& previous);

// The configuration the store probes copy into their roots: the launch root's (the user's own,
// as the launch's isolation keeps it), else the program's first shipped preset; none when
// neither can be had.
std::optional<std::vector<std::uint8_t>> storeProbeSourceConfiguration();

// The checks of a sequential store probe: each step reports OK once the next begins, and the
// step under way reports FAIL with the reason the run stops on.
class StoreProbeSteps {
public:
    explicit StoreProbeSteps(ProbeReport& report) : report_(&report) {}
    void at(std::string_view name);
    // The step under way, OK without a failure.
    void conclude(const std::optional<std::string>& failure);

private:
    ProbeReport* report_;
    std::string step_;
};

// An image of the Library list over `rows`, as the settings window shows it, into `folder` when
// there is one; the file written, none when nothing was.
std::optional<std::filesystem::path>
writeLibraryListImage(const std::optional<std::filesystem::path>& folder, std::string_view name,
                      std::function<std::vector<SettingsListRow>()> rows);

// The folder the evidence variable names; none when it is unset (no image is written). A refusal
// of its value is in `refusal`.
ProbeEvidenceFolder storeProbeEvidence(const ProbeRun& run, std::string_view variable,
                                       std::string_view prefix);

// The user's choice to reclaim unworn media once at each launch, turned on in the bar's own
// defaults (those the fixture was given), as the storage settings turn it on.
void turnOnAutomaticMediaReclaim(const StoreProbeBar& bar);

// Stops the bar; it may be started again only by building a new one.
void stopStoreProbeBar(const StoreProbeBar& bar);

// Points the stores back at what they named before the scratch root was made (the launch
// root's, never none) and removes the root with everything under it, a removal error ignored.
// A root that is not the latest scratch root still in force is neither removed nor touched, so
// nothing outside a folder made for a probe is ever deleted. Main thread only.
void clearProbeStoresAndRemoveDirectory(const std::filesystem::path& root);

} // namespace vorlane::probes
