// The program's composition over a probe's three services.
#include "Vorlane/Controller/ProbeBarConstruction.h"

#include "Platform/Scheduling/MainThread.h"

namespace vorlane {

namespace {

// Creates a bar controller from the program's base with a probe's window, Space and application
// services put in. The base comes from a maker kept in a function-local slot, which has to be
// installed before makeProgramBarBase can answer with one. The slot has no lock and relies on the
// main-thread assertions.
ProgramBarBaseMaker& installedMaker() {
    static ProgramBarBaseMaker maker;
    return maker;
}

} // namespace

void setProgramBarBaseMaker(ProgramBarBaseMaker maker) {
    platform::assertMainThread("setProgramBarBaseMaker");
    installedMaker() = std::move(maker);
}

std::optional<ProgramBarBase> makeProgramBarBase() {
    platform::assertMainThread("makeProgramBarBase");
    if (!installedMaker()) {
        return std::nullopt;
    }
    return installedMaker()();
}

std::shared_ptr<BarController> createProbeBarController(ProgramBarBase base, ProbeBarParts parts) {
    platform::assertMainThread("createProbeBarController");
    if (!parts.windows || !parts.spaces || !parts.apps || !base.services.executor) {
        return nullptr;
    }
    // Taken before the services are moved out below: the order in which call arguments are
    // evaluated is not fixed, so the pointer could already be empty there.
    auto& executor = *base.services.executor;
    base.services.windows = std::move(parts.windows);
    base.services.spaces = std::move(parts.spaces);
    base.services.apps = std::move(parts.apps);
    return BarController::create(parts.screen, std::move(base.services),
                                 programFactories(std::move(base.inputs), executor),
                                 std::move(parts.openSettings), std::move(parts.onChromeChange));
}

} // namespace vorlane
