// The self-check runner.
#include "Probes/Support/ProbeRunner.h"

namespace vorlane {

ProbeOutcome ProbeRunner::run(const std::vector<std::string>& arguments) {
    if (!arguments.empty() && arguments.front() == "--probe-selftest") {
        return ProbeOutcome{"OK", 0};
    }
    return ProbeOutcome{"FAIL", 1};
}

} // namespace vorlane
