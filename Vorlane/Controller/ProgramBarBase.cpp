// The slot of the program's base maker, and the program's bar over a base.
#include "Vorlane/Controller/ProgramBarBase.h"

#include "Platform/Scheduling/MainThread.h"

namespace vorlane {

namespace {

// Keeps the program's base maker in a function-local slot and builds the program's bar from a
// base. makeProgramBarBase runs the installed maker anew at each call, and makeProgramBar moves a
// base's services and inputs into a new controller as they are.
ProgramBarBaseMaker& installedMaker() {
    static ProgramBarBaseMaker maker;
    return maker;
}

} // namespace

void setProgramBarBaseMaker(ProgramBarBaseMaker maker) {
    platform::assertMainThread("setProgramBarBaseMaker");
    installedMaker() = std::move(maker);
}

std::shared_ptr<BarController> makeProgramBar(ProgramBarBase base, const ScreenMetrics& screen,
                                              platform::Executor& executor,
                                              std::function<void()> openSettings,
                                              std::function<void()> onChromeChange) {
    platform::assertMainThread("makeProgramBar");
    // The base is a by-value parameter, so emptying it here leaves a caller's copy intact; the
    // executor arrives separately and is not looked up in the services.
    return BarController::create(screen, std::move(base.services),
                                 programFactories(std::move(base.inputs), executor),
                                 std::move(openSettings), std::move(onChromeChange));
}

std::optional<ProgramBarBase> makeProgramBarBase() {
    platform::assertMainThread("makeProgramBarBase");
    // Calling an empty std::function throws, so the uninstalled case is answered first.
    if (!installedMaker()) {
        return std::nullopt;
    }
    return installedMaker()();
}

} // namespace vorlane
