// The slot of the program's base maker.
#include "Vorlane/Controller/ProgramBarBase.h"

#include "Platform/Scheduling/MainThread.h"

namespace vorlane {

namespace {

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

} // namespace vorlane
