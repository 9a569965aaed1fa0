#include "Probes/Kit/ProgramPresets.h"

#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/ProgramPresetCoordinator.h"

namespace vorlane::probes {

std::shared_ptr<PresetCoordinator> programPresetCoordinator(const BarController& bar) {
    const auto program =
        std::dynamic_pointer_cast<ProgramPresetCoordinator>(bar.presetCoordinator());
    return program ? program->coordinator() : nullptr;
}

} // namespace vorlane::probes
