// The slot of the program's base maker, and the program's bar over a base.
#include "Vorlane/Wiring/ProgramBarBase.h"

#include "Hosting/Media/AssetMeasurements.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Background/WebCanvasPort.h"
#include "Vorlane/Controller/BarController.h"

namespace vorlane {

namespace {

// The one slot that setting and making share. As a function's static it is built at the first
// call, so it does not depend on the order in which other files' globals are set up. It starts out
// empty.
ProgramBarBaseMaker& installedMaker() {
    static ProgramBarBaseMaker maker;
    return maker;
}

} // namespace

void setProgramBarBaseMaker(ProgramBarBaseMaker maker) {
    platform::assertMainThread("setProgramBarBaseMaker");
    installedMaker() = std::move(maker);
}

// Takes the base by value and empties it: services and inputs are separate members, so moving both
// within one call is sound in whatever order the arguments are evaluated. The base's applications
// are not passed on.
std::shared_ptr<BarController> makeProgramBar(ProgramBarBase base, const ScreenMetrics& screen,
                                              platform::Executor& executor,
                                              std::function<void()> openSettings,
                                              std::function<void()> onChromeChange) {
    platform::assertMainThread("makeProgramBar");
    return BarController::create(screen, std::move(base.services),
                                 programFactories(std::move(base.inputs), executor),
                                 std::move(openSettings), std::move(onChromeChange));
}

std::optional<ProgramBarBase> makeProgramBarBase() {
    platform::assertMainThread("makeProgramBarBase");
    if (!installedMaker()) {
        return std::nullopt;
    }
    // An installed maker may itself answer none, so none does not prove that the slot is empty.
    return installedMaker()();
}

std::shared_ptr<AssetStore> keepProgramMediaIn(ProgramBarBase& base,
                                               const std::filesystem::path& folder,
                                               platform::Executor& executor) {
    platform::assertMainThread("keepProgramMediaIn");
    // A reference into the caller's base, so the replacements below are what a bar built from that
    // base gets.
    auto& background = base.inputs.background;
    // Nothing has been changed yet when this returns null.
    if (!background.worker) {
        return nullptr;
    }
    background.assets = std::make_shared<AssetStore>(folder, *background.worker);
    // Only measurements the base already had are replaced; a base without them stays without. This
    // comes before the canvases, which are handed the new measurements and would otherwise keep
    // those of the old folder.
    if (background.measurements) {
        background.measurements = AssetMeasurements::create(folder, *background.worker, executor);
    }
    if (background.canvases) {
        background.canvases =
            std::make_shared<WebCanvasPort>(folder, background.measurements, executor);
    }
    return background.assets;
}

} // namespace vorlane
