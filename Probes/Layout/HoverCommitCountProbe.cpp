// The hover commit count probe's selection and fixture bar.
#include "Probes/Layout/HoverCommitCountProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeReport.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <algorithm>
#include <functional>

namespace vorlane::probes {

namespace HoverCommitCountProbe {

std::optional<std::string> requestedValue(const ProbeLaunch& launch) {
    auto value = launch.variable(hoverCommitVariable);
    if (!value || std::find(hoverCommitValues.begin(), hoverCommitValues.end(), *value) ==
                      hoverCommitValues.end()) {
        return std::nullopt;
    }
    return value;
}

std::vector<WindowInfo> fixtureWindows() {
    return {makeDragProbeWindow("a", "A"), makeDragProbeWindow("b", "B"),
            makeDragProbeWindow("c", "C")};
}

platform::Task<FixtureBar> makeFixtureBar(ProbeBarStage stage) {
    auto windows = fixtureWindows();
    auto service = probeWindowsOf(windows);
    auto spaces = probeSpaceOf("probe.space", windows);
    auto controller = co_await makeProbeBarController(service, spaces, false, stage);
    co_return FixtureBar{std::move(controller), std::move(windows)};
}

std::vector<std::string> undrawnFixtures(const std::vector<WindowInfo>& windows,
                                         const std::vector<std::string>& drawn) {
    std::vector<std::string> missing;
    for (const auto& window : windows) {
        if (std::find(drawn.begin(), drawn.end(), window.identity.token) == drawn.end()) {
            missing.push_back(window.identity.token);
        }
    }
    return missing;
}

} // namespace HoverCommitCountProbe

namespace {

// What each leg reports until its sweep is built.
constexpr std::string_view unmeasuredReason =
    "the pointer sweep and its commit count are not built yet";

std::vector<std::string> drawnIdentities(const BarController& bar) {
    std::vector<std::string> identities;
    for (const auto& view : probeTopLevelViews(bar)) {
        identities.push_back(view->identity().token);
    }
    return identities;
}

platform::Task<void> runLeg(ProbeRun run, bool refreshFirst) {
    platform::assertMainThread("HoverCommitCountProbe.runLeg");
    ProbeReport report(run.output);
    const std::string criterion =
        run.frame.value_or(std::string(refreshFirst ? hoverCommitShiftLeg : hoverCommitDraftLeg));
    const std::string tag = run.tag.empty() ? criterion : run.tag;
    const auto fixture = co_await HoverCommitCountProbe::makeFixtureBar();
    if (!fixture.controller) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    const auto bar = fixture.controller;
    // The bar stops before the stores are restored, so no late save lands outside the scratch
    // folder.
    const auto output = run.output;
    const std::function<void()> tearDown = [bar, output] {
        probeBarStopper(bar)();
        if (output.restoreStores) {
            output.restoreStores();
        }
    };
    if (refreshFirst) {
        co_await refreshProbeBarUnlessDragging(bar);
    }
    const auto drawn = drawnIdentities(*bar);
    const auto missing = HoverCommitCountProbe::undrawnFixtures(fixture.windows, drawn);
    if (!missing.empty()) {
        report.failEarly(tag, "fixture roster did not render: missing=" + probeQuotedList(missing),
                         tearDown);
        co_return;
    }
    report.unmeasured(criterion, unmeasuredReason);
    tearDown();
    report.finishUnmeasured(tag, unmeasuredReason);
}

} // namespace

void runHoverCommitShiftLeg(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runLeg, probe, true).detach();
}

void runHoverCommitDraftLeg(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runLeg, probe, false).detach();
}

} // namespace vorlane::probes
