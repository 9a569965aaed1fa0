// The program's composition over a probe's three services.
#include "Probes/Kit/ProbeBarConstruction.h"

#include "Platform/Scheduling/MainThread.h"

namespace vorlane::probes {

std::shared_ptr<BarController> createProbeBarController(ProgramBarBase base, ProbeBarParts parts) {
    platform::assertMainThread("createProbeBarController");
    if (!parts.windows || !parts.spaces || !parts.apps || !base.services.executor) {
        return nullptr;
    }
    auto& executor = *base.services.executor;
    base.services.windows = std::move(parts.windows);
    base.services.spaces = std::move(parts.spaces);
    base.services.apps = std::move(parts.apps);
    return makeProgramBar(std::move(base), parts.screen, executor, std::move(parts.openSettings),
                          std::move(parts.onChromeChange));
}

} // namespace vorlane::probes
