// The desktop checks this window server gives nothing to measure.
#include "Probes/Spaces/SpacesWithoutCounterpart.h"

#include "Probes/Kit/ProbeReport.h"

namespace vorlane::probes {

namespace {

void endUnmeasured(const ProbeRun& run, std::string_view reason) {
    ProbeReport report(run.output);
    report.finishUnmeasured(run.tag, reason);
}

} // namespace

void runFullscreenProbe(const ProbeRun& run) {
    endUnmeasured(run, noFullscreenDesktopReason);
}

void runDockFullscreenProbe(const ProbeRun& run) {
    endUnmeasured(run, noSystemDockReason);
}

void runDockMultiFullscreenProbe(const ProbeRun& run) {
    endUnmeasured(run, noSystemDockReason);
}

void runSwipeProgressProbe(const ProbeRun& run) {
    endUnmeasured(run, noSwipeStreamReason);
}

} // namespace vorlane::probes
