// The program's bar over a base, with the caller's launch environment.
#include "Vorlane/Wiring/ProgramBarLaunch.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

namespace vorlane {

// Differs from makeProgramBar in the last argument, which hands the caller's environment to the
// controller. The base is taken by value and its services and inputs are moved out, so a caller
// that needs its base again has to pass a copy.
std::shared_ptr<BarController>
makeProgramBarWithEnvironment(ProgramBarBase base, const ScreenMetrics& screen,
                              platform::Executor& executor, std::function<void()> openSettings,
                              std::function<void()> onChromeChange,
                              LaunchOverrides::Environment environment) {
    platform::assertMainThread("makeProgramBarWithEnvironment");
    return BarController::create(
        screen, std::move(base.services), programFactories(std::move(base.inputs), executor),
        std::move(openSettings), std::move(onChromeChange), std::move(environment));
}

} // namespace vorlane
