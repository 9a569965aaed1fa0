#include "Probes/Kit/ProgramPresets.h"

#include "Vorlane/Controller/BarControllerProbeAccess.h"
#include "Vorlane/Controller/ProgramPresetCoordinator.h"

namespace vorlane::probes {

std::shared_ptr<PresetCoordinator> programPresetCoordinator(const BarController& bar) {
    const auto program = std::dynamic_pointer_cast<ProgramPresetCoordinator>(
        BarControllerProbeAccess::presetCoordinator(bar));
    return program ? program->coordinator() : nullptr;
}

} // namespace vorlane::probes
