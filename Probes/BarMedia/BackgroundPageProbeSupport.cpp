// What the Background page probes share.
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"

#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Seam/BarLife.h"

#include <filesystem>

namespace vorlane::probes {

std::shared_ptr<BarController> makeBackgroundPageProbeBar(const ProbeBarStage& stage) {
    platform::assertMainThread("makeBackgroundPageProbeBar");
    auto base = stage.base ? stage.base() : std::nullopt;
    if (!base || (!base->services.executor && !stage.executor)) {
        return nullptr;
    }
    if (!base->services.executor) {
        base->services.executor = stage.executor;
    }
    const auto stopMonitor = base->services.stopUnresponsivenessMonitor;
    const ScreenMetrics screen{platform::Rect{{0, 0}, {1440, 900}},
                               platform::Rect{{0, 0}, {1440, 875}}};
    auto bar = initForInertProbeServices(
        std::move(*base), screen, std::make_shared<InertProbeWindowService>(),
        std::make_shared<InertProbeSpaceService>(), std::make_shared<InertProbeAppService>(), [] {},
        [] {});
    if (!bar) {
        return nullptr;
    }
    driving::loadExtensionsUnstarted(*bar);
    if (stopMonitor) {
        stopMonitor();
    }
    return bar;
}

const SettingsPicker* backgroundPicker(const std::vector<SettingsSection>& sections) {
    for (const auto& section : sections) {
        for (const auto& row : section.rows) {
            const auto* picker = row.control<SettingsPicker>();
            if (picker && picker->label == BundledMaterialExtension::materialConfigLabel) {
                return picker;
            }
        }
    }
    return nullptr;
}

EvidenceImageFolder evidenceImageFolder(const ProbeLaunch& launch, std::string_view variable) {
    const auto value = launch.variable(variable);
    if (!value) {
        return {};
    }
    if (value->empty() || !std::filesystem::path(*value).is_absolute()) {
        return {decltype(EvidenceImageFolder::place){std::in_place_index<2>,
                                                     std::string(variable) + " is \"" + *value +
                                                         "\", not an absolute folder"}};
    }
    return {decltype(EvidenceImageFolder::place){std::in_place_index<1>, *value}};
}

EvidenceImageWrite writeEvidenceImage(const EvidenceImageFolder& folder, const std::string& name,
                                      const std::optional<std::vector<std::uint8_t>>& png) {
    if (folder.place.index() == 2) {
        return {false, std::get<2>(folder.place)};
    }
    if (folder.place.index() != 1) {
        return {false, "no evidence folder was asked for"};
    }
    if (!png || png->empty()) {
        return {false, "no PNG data"};
    }
    try {
        platform::writeFileAtomically(std::filesystem::path(std::get<1>(folder.place)) / name,
                                      *png);
    } catch (const std::exception& error) {
        return {false, error.what()};
    }
    return {true, name};
}

} // namespace vorlane::probes
