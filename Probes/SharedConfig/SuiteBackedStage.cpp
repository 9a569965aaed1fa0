// The program's probe stage over a scratch defaults suite.
#include "Probes/SharedConfig/SuiteBackedStage.h"

#include <utility>

namespace vorlane::probes {

ProbeBarStage stageOverDefaultsSuite(std::shared_ptr<platform::UserDefaults> defaults) {
    auto stage = ProbeBarStage::program();
    stage.base = [inner = std::move(stage.base),
                  defaults = std::move(defaults)]() -> std::optional<ProgramBarBase> {
        auto base = inner ? inner() : std::nullopt;
        if (base) {
            base->services.defaults = defaults;
            base->inputs.background.defaults = defaults;
        }
        return base;
    };
    return stage;
}

} // namespace vorlane::probes
