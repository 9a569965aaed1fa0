// The store probes' fixture bar and its teardown.
#include "Probes/Stores/StoreProbeBar.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace {

// The program's base for a bar of the stage, its executor set; none without one.
std::optional<ProgramBarBase> stagedBase(const ProbeBarStage& stage) {
    auto base = stage.barBase();
    if (!base) {
        return std::nullopt;
    }
    return base;
}

// A started bar with no windows over the base, on the primary screen's frames (moved far off
// every screen unless the launch allows on-screen running); null when it cannot be built.
std::shared_ptr<BarController> startWindowlessBar(const ProbeRun& run, const ProbeBarStage& stage,
                                                  std::string_view name, ProgramBarBase base) {
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!probeAllowsOnscreen(run.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    auto controller = initForDragProbeServices(
        std::move(base), screen, std::make_shared<DragProbeWindowService>(),
        emptyProbeSpace("probe.space." + std::string(name)),
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (controller) {
        driving::startBar(*controller);
    }
    return controller;
}

// Builds and starts a bar over the scratch root already in force; none when it cannot be built.
std::optional<StoreProbeBar> buildStoreProbeBar(const ProbeRun& run, std::string_view name,
                                                StoreProbeBar bar, bool ownAssets,
                                                bool ownDefaults) {
    const auto stage = ProbeBarStage::program();
    auto base = stagedBase(stage);
    if (!base) {
        return std::nullopt;
    }
    if (ownAssets) {
        bar.assets = keepProgramMediaIn(*base, bar.root / "assets", *stage.executor);
    }
    if (ownDefaults) {
        bar.defaults = std::make_shared<platform::InMemoryUserDefaults>();
        base->inputs.background.defaults = bar.defaults;
    }
    if (ownAssets && !bar.assets) {
        return std::nullopt;
    }
    bar.controller = startWindowlessBar(run, stage, name, std::move(*base));
    if (!bar.controller) {
        return std::nullopt;
    }
    return bar;
}

} // namespace

std::shared_ptr<BarController>
startBarOverPointedStores(const ProbeRun& run, std::string_view name,
                          std::shared_ptr<platform::UserDefaults> defaults) {
    platform::assertMainThread("startBarOverPointedStores");
    const auto stage = ProbeBarStage::program();
    auto base = stagedBase(stage);
    if (!base || !defaults) {
        return nullptr;
    }
    base->services.defaults = defaults;
    base->inputs.background.defaults = std::move(defaults);
    return startWindowlessBar(run, stage, name, std::move(*base));
}

std::optional<StoreProbeBar> startStoreProbeBar(const ProbeRun& run, std::string_view name,
                                                bool ownAssets, bool ownDefaults) {
    platform::assertMainThread("startStoreProbeBar");
    if (!ProbeBarStage::program().base) {
        return std::nullopt;
    }
    StoreProbeBar bar;
    bar.root = isolateNamedProbeStores(name);
    auto started = buildStoreProbeBar(run, name, bar, ownAssets, ownDefaults);
    if (!started) {
        clearProbeStoresAndRemoveDirectory(bar.root);
    }
    return started;
}

std::optional<StoreProbeBar> restartStoreProbeBar(const ProbeRun& run, std::string_view name,
                                                  const StoreProbeBar& previous) {
    platform::assertMainThread("restartStoreProbeBar");
    StoreProbeBar bar;
    bar.root = previous.root;
    return buildStoreProbeBar(run, name, bar, previous.assets != nullptr,
                              previous.defaults != nullptr);
}

std::optional<std::vector<std::uint8_t>> storeProbeSourceConfiguration() {
    if (auto bytes = ConfigStore::read(ConfigStore::url())) {
        return bytes;
    }
    const PresetEnvelope shipped = FlagshipPresets::berth();
    try {
        return PresetEnvelopeIO::exportPreset(shipped.config, shipped.lockfile, shipped.meta);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void StoreProbeSteps::at(std::string_view name) {
    if (!step_.empty()) {
        report_->criterion(step_, true);
    }
    step_ = name;
}

void StoreProbeSteps::conclude(const std::optional<std::string>& failure) {
    if (!step_.empty()) {
        report_->criterion(step_, !failure, failure.value_or(std::string{}));
    }
    step_.clear();
}

namespace {

SettingsList libraryListDeclaration() {
    SettingsList list;
    list.key = std::string(AssetLibraryText::listViewKey);
    list.label = std::string(AssetLibraryText::listLabel);
    list.caption = std::string(AssetLibraryText::listCaption);
    list.reorders = false;
    list.rowMenuLabel = "More actions";
    list.emptyState =
        SettingsListEmptyState{std::string(AssetLibraryText::emptyMessage), std::nullopt};
    return list;
}

} // namespace

std::optional<std::filesystem::path>
writeLibraryListImage(const std::optional<std::filesystem::path>& folder, std::string_view name,
                      std::function<std::vector<SettingsListRow>()> rows) {
    if (!folder) {
        return std::nullopt;
    }
    inspection::SettingsListContent content;
    if (rows) {
        content.libraryRows = rows();
    }
    const auto drawn =
        inspection::drawnSettingsList(libraryListDeclaration(), std::move(content), true);
    return drawn && drawn->png ? writeProbeEvidence(*folder, name, *drawn->png) : std::nullopt;
}

ProbeEvidenceFolder storeProbeEvidence(const ProbeRun& run, std::string_view variable,
                                       std::string_view prefix) {
    return run.launch.has(variable) ? probeEvidenceFolder(run.launch, variable, prefix)
                                    : ProbeEvidenceFolder{};
}

void turnOnAutomaticMediaReclaim(const StoreProbeBar& bar) {
    if (bar.defaults) {
        driving::setAutomaticMediaReclaim(bar.defaults, true);
    }
}

void stopStoreProbeBar(const StoreProbeBar& bar) {
    if (bar.controller) {
        driving::stopBar(*bar.controller);
    }
}

void clearProbeStoresAndRemoveDirectory(const std::filesystem::path& root) {
    platform::assertMainThread("clearProbeStoresAndRemoveDirectory");
    if (probeScratchRoot() != root) {
        return;
    }
    clearProbeStoreOverrides();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

} // namespace vorlane::probes
