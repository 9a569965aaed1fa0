// Fixture bars with a launch environment of the probe's own.
#include "Probes/Kit/ProbeBarLaunchEnvironment.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Vorlane/Wiring/ProgramBarLaunch.h"

namespace vorlane::probes {

LaunchOverrides::Environment probeLaunchEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

std::shared_ptr<BarController>
buildProbeBarWithEnvironment(std::shared_ptr<DragProbeWindowService> windows,
                             std::shared_ptr<DragProbeSpaceService> spaces, std::string_view name,
                             LaunchOverrides::Environment environment, const ProbeBarStage& stage,
                             const std::function<void()>& seed) {
    platform::assertMainThread("buildProbeBarWithEnvironment");
    auto base = stage.barBase();
    if (!base || !base->services.executor || !windows || !spaces) {
        return nullptr;
    }
    if (isolateNamedProbeStores(name).empty()) {
        clearProbeStoreOverrides();
        return nullptr;
    }
    if (seed) {
        seed();
    }
    auto& executor = *base->services.executor;
    base->services.windows = std::move(windows);
    base->services.spaces = std::move(spaces);
    base->services.apps = std::make_shared<DragProbeAppService>();
    auto controller = makeProgramBarWithEnvironment(
        std::move(*base), probeStageScreen(stage), executor, [] {}, [] {}, std::move(environment));
    if (!controller) {
        clearProbeStoreOverrides();
    }
    return controller;
}

} // namespace vorlane::probes
