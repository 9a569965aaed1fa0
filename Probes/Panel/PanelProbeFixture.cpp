// The panel surface probes' fixture bar.
#include "Probes/Panel/PanelProbeFixture.h"

#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarLife.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace vorlane::probes {

// Feeds, starts and takes down the fixture bar. The configuration is read into a
// PanelFixtureSource first and handed to startPanelFixtureBar, which redirects the stores and
// writes the bytes into the scratch folder before it builds the bar. A started bar is owed a
// stopPanelFixtureBar call, because the redirection is shared by the process and lasts until it is
// cleared.
PanelFixtureSource readPanelFixtureSource() {
    const auto source = ConfigStore::url();
    std::error_code missing;
    if (!std::filesystem::exists(source, missing)) {
        return {};
    }
    PanelFixtureSource read;
    read.bytes = ConfigStore::read(source);
    read.unreadable = !read.bytes;
    return read;
}

std::string unreadableFixtureLine(std::string_view tag) {
    return "FAIL " + std::string(tag) +
           " the developer's config.vorlanepreset could not be read as the fixture source";
}

std::optional<std::filesystem::path> beginPanelCheck(ProbeReport& report, const ProbeLaunch& launch,
                                                     std::string_view tag, std::string_view driving,
                                                     std::string_view evidenceVariable,
                                                     std::string_view folderPrefix) {
    // The error code overload keeps exists from throwing; a lookup that errs counts as no stored
    // file.
    std::error_code missing;
    const bool stored = std::filesystem::exists(ConfigStore::url(), missing);
    std::cerr << driving
              << (stored ? "" : " (no stored configuration: the fixture starts on the defaults)")
              << "\n";
    std::cerr.flush();
    // This read only proves that the file can be read: its bytes are dropped, and the check fails
    // before an evidence folder is asked for.
    if (stored && !ConfigStore::read(ConfigStore::url())) {
        report.endWith(unreadableFixtureLine(tag), 1);
        return std::nullopt;
    }
    const auto evidence = probeEvidenceFolder(launch, evidenceVariable, folderPrefix);
    if (!evidence.folder) {
        report.endWith("UNMEASURED " + std::string(tag) + " " + evidence.missingReason(), 2);
        return std::nullopt;
    }
    return evidence.folder;
}

// The stage's base comes before the redirection, so a missing base leaves nothing to undo.
PanelFixtureBar startPanelFixtureBar(std::string_view name, const PanelFixtureSource& source) {
    platform::assertMainThread("startPanelFixtureBar");
    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        return {};
    }
    const auto root = isolateNamedProbeStores(name);
    if (root.empty()) {
        return {nullptr, true};
    }
    // Without bytes no file is written, which leaves the bar on the defaults.
    if (source.bytes) {
        (void)ConfigStore::write(*source.bytes, root / "config.vorlanepreset");
    }
    auto bar = initForDragProbeServices(
        std::move(*base), probeStageScreen(stage), std::make_shared<DragProbeWindowService>(),
        emptyProbeSpace("probe.space." + std::string(name)),
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (!bar) {
        // The caller gets no bar to stop, so the redirection is undone here.
        clearProbeStoreOverrides();
        return {};
    }
    driving::startBar(*bar);
    return {std::move(bar), false};
}

// The bar is stopped before the overrides go, so store writes made while stopping still meet the
// redirection. A null bar only clears them.
void stopPanelFixtureBar(const std::shared_ptr<BarController>& bar) {
    if (bar) {
        driving::stopBar(*bar);
    }
    clearProbeStoreOverrides();
}

} // namespace vorlane::probes
