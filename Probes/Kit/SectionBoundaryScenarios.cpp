#include "Probes/Kit/SectionBoundaryScenarios.h"

namespace vorlane::probes {

const std::vector<SectionBoundaryScenario>& sectionBoundaryScenarios() {
    // A function-local static: C++ initialises it once, whichever thread asks first.
    static const std::vector<SectionBoundaryScenario> scenarios = {
        {"on", {"launchers", "primary"}, SectionBoundaryStyle::line, true},
        {"off", {"launchers", "primary"}, SectionBoundaryStyle::hidden, false},
        {"intermingled", {"primary", "primary"}, SectionBoundaryStyle::line, false},
    };
    return scenarios;
}

} // namespace vorlane::probes
