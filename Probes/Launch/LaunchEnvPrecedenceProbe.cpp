// The launch environment precedence probe.
#include "Probes/Launch/LaunchEnvPrecedenceProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarLaunchEnvironment.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

// Starts a bar with four launch variables, gives it a second to settle, then reads its live chrome
// and grouping back and reports whether the requested values hold. The reading is gathered in one
// LaunchEnvReading that both overridesWon and launchEnvDetail use, so verdict and text rest on the
// same values. Everything is read before the bar is torn down.
constexpr platform::Duration startSettle = 1s;

platform::Task<void> driveLaunchEnvPrecedence(ProbeRun probe) {
    ProbeReport report(probe.output);
    // Handed to the bar as its launch environment: the process environment is never changed
    // while Qt's threads run.
    const auto environment = probeLaunchEnvironment({{"VORLANE_UITEST", "1"},
                                                     {"VORLANE_EDGE", "left"},
                                                     {"VORLANE_SIZING", "full-axis"},
                                                     {"VORLANE_GROUPED", "0"}});
    const auto controller = buildProbeBarWithEnvironment(
        probeWindowsOf({}), emptyProbeSpace("probe.space.launchenv"), "launchenv", environment);
    if (!controller) {
        report.endWith("FAIL " + std::string(launchEnvPrecedenceTag) +
                           " the stage could not build a fixture bar",
                       1);
        co_return;
    }
    driving::startBar(*controller);
    co_await probePause(*probe.executor, startSettle);
    // Its defaults are the opposite of each requested value, so a field that is never filled in
    // cannot pass for a won override.
    LaunchEnvReading reading;
    const auto chrome = inspection::liveChrome(*controller);
    if (chrome) {
        reading.orientation = chrome->orientation;
        reading.crossSide = chrome->crossSide;
        reading.sizing = chrome->sizing;
    }
    reading.groupedActive = inspection::groupsWindowsByApplication(*controller);
    tearDownProbeBar(controller);
    // Without a live chrome the run fails, and the detail then prints the defaults for the three
    // chrome fields.
    const bool passed = chrome && overridesWon(reading);
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(launchEnvPrecedenceTag) +
                       " " + launchEnvDetail(reading),
                   passed ? 0 : 1);
}

} // namespace

bool overridesWon(const LaunchEnvReading& reading) {
    // The one edge value "left" is checked as two fields, vertical and start. All four fields must
    // match, so a single surviving preset value fails the probe.
    return reading.orientation == Orientation::vertical && reading.crossSide == CrossSide::start &&
           reading.sizing == ChromeSizing::fullAxis && !reading.groupedActive;
}

std::string launchEnvDetail(const LaunchEnvReading& reading) {
    // Each field prints one of two words, and whatever is not the requested value gets the other
    // one. A bar that kept only its grouping reads "orientation=vertical crossSide=start
    // sizing=fullAxis groupedActive=true".
    return std::string("orientation=") +
           (reading.orientation == Orientation::vertical ? "vertical" : "horizontal") +
           " crossSide=" + (reading.crossSide == CrossSide::start ? "start" : "end") +
           " sizing=" + (reading.sizing == ChromeSizing::fullAxis ? "fullAxis" : "contentHugging") +
           " groupedActive=" + (reading.groupedActive ? "true" : "false") +
           " (requested left/full-axis/flat; the Dock preset's own baked-in values are "
           "bottom/content-hugging/grouped, so any of those surviving is the seed race #370 "
           "reported)";
}

void runLaunchEnvPrecedenceProbe(const ProbeRun& probe) {
    // The task is detached and owns its copy of the probe, so the caller does not wait for the
    // verdict.
    platform::spawn(*probe.executor, &driveLaunchEnvPrecedence, probe).detach();
}

} // namespace vorlane::probes
