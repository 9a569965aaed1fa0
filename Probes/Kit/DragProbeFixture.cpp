// The drag probes' fixture bar.
#include "Probes/Kit/DragProbeFixture.h"

#include "Platform/Scheduling/MainThread.h"

namespace vorlane::probes {

namespace {

platform::Task<DragFixtureBar> stageFixtureBar(std::shared_ptr<DragProbeWindowService> windows,
                                               std::shared_ptr<DragProbeSpaceService> spaces,
                                               ProbeBarStage stage) {
    DragFixtureBar bar{nullptr, std::move(windows), std::move(spaces)};
    bar.controller = co_await makeProbeBarController(bar.windows, bar.spaces, false, stage);
    co_return bar;
}

} // namespace

platform::Task<DragFixtureBar> makeFixtureBar(std::vector<WindowInfo> windows,
                                              ProbeBarStage stage) {
    platform::assertMainThread("makeFixtureBar");
    auto spaces = probeSpaceOf(std::string(dragProbeSpaceID), windows);
    auto service = probeWindowsOf(std::move(windows));
    return stageFixtureBar(std::move(service), std::move(spaces), std::move(stage));
}

} // namespace vorlane::probes
