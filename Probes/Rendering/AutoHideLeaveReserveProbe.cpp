#include "Probes/Rendering/AutoHideLeaveReserveProbe.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProgramCoordinators.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Chrome/ChromeCoordinator.h"
#include "Vorlane/Controller/ProgramChromeCoordinator.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr int fixtureWindowCount = 6;

struct LeaveReserveRun {
    ProbeReport report;
    std::shared_ptr<BarController> bar;
    std::shared_ptr<BarPanelSubstrate> panel;
};

// Releases the reserve, stops the bar, restores the stores and prints the one line.
void finishLeaveReserve(LeaveReserveRun& run, const ProbeOutput& output, bool passed,
                        const std::string& detail) {
    if (run.panel) {
        run.panel->setGrowthReserve(0);
    }
    probeBarStopper(run.bar)();
    if (output.restoreStores) {
        output.restoreStores();
    }
    run.report.endWith(std::string(passed ? "OK " : "FAIL ") +
                           std::string(autoHideLeaveReserveTag) + " " + detail,
                       passed ? 0 : 1);
}

// What the panel draws lays its tree out first; the tracker's areas follow its size there.
void runBarLayoutPass(BarPanelSubstrate& panel) {
    if (const auto content = panel.contentContainerView()) {
        content->layoutSubtreeIfNeeded();
    }
}

platform::Task<void> runLeaveReserve(ProbeRun probeRun) {
    const ProbeRun run = std::move(probeRun);
    auto windows = std::make_shared<DragProbeWindowService>();
    for (int index = 0; index < fixtureWindowCount; ++index) {
        const std::string name = "ah" + std::to_string(index);
        windows->windows.push_back(
            makeDragProbeWindow(name, "Auto-hide window " + std::to_string(index)));
    }
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = "probe.space";
    spaces->rosterBySpace["probe.space"] = windows->windows;

    LeaveReserveRun state{ProbeReport(run.output), nullptr, nullptr};
    state.bar = co_await makeProbeBarController(windows, spaces, false);
    if (!state.bar) {
        finishLeaveReserve(state, run.output, false, "no fixture bar could be built");
        co_return;
    }
    auto& bar = *state.bar;
    state.panel = barPanelOf(bar);

    const auto writer = bar.settingsStore()->writer();
    auto presence = SettingsValue::text("autoHide");
    std::string key(BundledChromeStrategyExtension::normalPresenceConfigKey);
    std::string owner = builtin::chrome;
    co_await writer->setValue(std::move(presence), std::move(key), std::move(owner));

    const auto program =
        std::dynamic_pointer_cast<ProgramChromeCoordinator>(bar.chromeCoordinator());
    const auto render = programRenderOf(bar);
    if (!program || !render || !state.panel) {
        finishLeaveReserve(state, run.output, false,
                           "the fixture bar has no program chrome, render or panel");
        co_return;
    }
    const auto& chrome = program->coordinator();
    program->loadChromeExtension();
    program->applyChrome(std::nullopt);
    program->applyPresence();
    state.panel->revealForPointerAtEdge(false);
    // No watch may slide the bar away or move the tracker while it is measured.
    chrome->stopRevealWatch();
    chrome->stopHoldWatch();
    chrome->stopFullscreenRevealWatch();
    if (!bar.isDragActive()) {
        co_await render->refresh();
    }

    const auto tracker = chrome->autoHideLeaveTracker();
    const auto container = state.panel->itemContainerView();
    if (!container || !tracker) {
        finishLeaveReserve(state, run.output, false, "no item container resolved");
        co_return;
    }
    platform::assertMainThread("runAutoHideLeaveReserveProbe");
    const double thickness = render->barThickness();
    const auto point = leaveReserveProbePoint(bar.edge(), thickness, container->bounds());

    LeaveReserveReadings readings;
    runBarLayoutPass(*state.panel);
    readings.idleCovered = leaveTrackerHolds(*tracker, *container, point);

    state.panel->setGrowthReserve(leaveReserveClaim);
    runBarLayoutPass(*state.panel);
    readings.claimed = state.panel->growthReserve() > 0;
    const auto frame = state.panel->panelFrame();
    const double extent =
        bar.edge().orientation == Orientation::vertical ? frame.size.width : frame.size.height;
    readings.grew = panelGrewByReserve(extent, thickness, leaveReserveClaim);
    readings.whileClaimed = leaveTrackerHolds(*tracker, *container, point);
    readings.trackerBounds = tracker->bounds();
    readings.containerBounds = container->bounds();

    state.panel->setGrowthReserve(0);
    runBarLayoutPass(*state.panel);
    readings.afterRelease = leaveTrackerHolds(*tracker, *container, point);

    finishLeaveReserve(state, run.output, leaveReservePassed(readings),
                       leaveReserveDetail(readings));
}

} // namespace

bool autoHideLeaveReserveProbeRequested(const ProbeLaunch& launch) {
    return launch.has(autoHideLeaveReserveVariable);
}

platform::Point leaveReserveProbePoint(const DockEdge& edge, double thickness,
                                       const platform::Rect& containerBounds) {
    const bool end = edge.crossSide == CrossSide::end;
    if (edge.orientation == Orientation::horizontal) {
        return {containerBounds.origin.x + containerBounds.size.width / 2,
                end ? thickness + leaveReservePointReach : -leaveReservePointReach};
    }
    return {end ? -leaveReservePointReach : thickness + leaveReservePointReach,
            containerBounds.origin.y + containerBounds.size.height / 2};
}

bool leaveTrackerHolds(const platform::View& tracker, const platform::View& container,
                       platform::Point point) {
    platform::assertMainThread("leaveTrackerHolds");
    const auto inTracker = tracker.convertFromWindow(container.convertToWindow(point));
    const auto& areas = tracker.trackingAreas();
    return std::any_of(areas.begin(), areas.end(),
                       [&inTracker](const auto& area) { return area.second.contains(inTracker); });
}

bool panelGrewByReserve(double extent, double thickness, double reserve) {
    return std::abs(extent - thickness - reserve) < 0.5;
}

bool leaveReservePassed(const LeaveReserveReadings& readings) {
    return !readings.idleCovered && readings.claimed && readings.grew && readings.whileClaimed &&
           !readings.afterRelease;
}

std::string leaveReserveRectText(const platform::Rect& rect) {
    return "(" + platform::formatDouble(rect.origin.x) + ", " +
           platform::formatDouble(rect.origin.y) + ", " + platform::formatDouble(rect.size.width) +
           ", " + platform::formatDouble(rect.size.height) + ")";
}

std::string leaveReserveDetail(const LeaveReserveReadings& readings) {
    return "idleNotOverhangCovered=" + truthText(!readings.idleCovered) +
           " claimed=" + truthText(readings.claimed) +
           " grewByReserve=" + truthText(readings.grew) +
           " overhangCoveredWhileClaimed=" + truthText(readings.whileClaimed) +
           " overhangCoveredAfterRelease=" + truthText(readings.afterRelease) +
           " trackerBounds=" + leaveReserveRectText(readings.trackerBounds) +
           " itemContainerBounds=" + leaveReserveRectText(readings.containerBounds) +
           " reserve=" + platform::formatDouble(leaveReserveClaim);
}

void runAutoHideLeaveReserveProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runLeaveReserve, run).detach();
}

} // namespace vorlane::probes
