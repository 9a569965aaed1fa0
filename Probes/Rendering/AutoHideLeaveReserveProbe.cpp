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
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/ChromeActs.h"
#include "Probes/Seam/StagedSteps.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Controller/ControllerPorts.h"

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
};

// Releases the reserve, stops the bar, restores the stores and prints the one line.
void finishLeaveReserve(LeaveReserveRun& run, const ProbeOutput& output, bool passed,
                        const std::string& detail) {
    if (run.bar) {
        staging::claimGrowthReserve(*run.bar, 0);
    }
    probeBarStopper(run.bar)();
    if (output.restoreStores) {
        output.restoreStores();
    }
    run.report.endWith(std::string(passed ? "OK " : "FAIL ") +
                           std::string(autoHideLeaveReserveTag) + " " + detail,
                       passed ? 0 : 1);
}

// The panel drawn as the window server asks it to draw: it lays its tree out first, and the
// tracker's areas follow its size there.
void runBarLayoutPass(BarController& bar) {
    staging::displayPanel(bar);
}

// Whether the tracker holds the point, with the container's bounds; none without either view.
std::optional<bool> trackerHolds(const BarController& bar, platform::Point point) {
    std::optional<bool> holds;
    (void)inspection::readLeaveTracker(
        bar, [&](const platform::View& tracker, const platform::View& container) {
            holds = leaveTrackerHolds(tracker, container, point);
        });
    return holds;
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

    LeaveReserveRun state{ProbeReport(run.output), nullptr};
    state.bar = co_await makeProbeBarController(windows, spaces, false);
    if (!state.bar) {
        finishLeaveReserve(state, run.output, false, "no fixture bar could be built");
        co_return;
    }
    auto& bar = *state.bar;

    std::string key(BundledChromeStrategyExtension::normalPresenceConfigKey);
    std::string owner = builtin::chrome;
    co_await driving::writeSettingAsWindow(bar, std::move(owner), std::move(key), "autoHide");

    if (!inspection::wearsChrome(bar) || !inspection::layout(bar) ||
        !inspection::growthReserve(bar)) {
        finishLeaveReserve(state, run.output, false,
                           "the fixture bar has no program chrome, render or panel");
        co_return;
    }
    driving::loadChrome(bar);
    driving::applyChromeAgain(bar);
    driving::applyPresence(bar);
    driving::revealPanelAtEdge(bar);
    // No watch may slide the bar away or move the tracker while it is measured (the reveal
    // watch's stop stops the hold watch with it).
    driving::stopRevealWatches(bar);
    if (!inspection::barDragActive(bar)) {
        (void)co_await driving::refresh(bar);
    }

    std::optional<platform::Rect> containerBounds;
    (void)inspection::readLeaveTracker(
        bar, [&containerBounds](const platform::View&, const platform::View& container) {
            containerBounds = container.bounds();
        });
    if (!containerBounds) {
        finishLeaveReserve(state, run.output, false, "no item container resolved");
        co_return;
    }
    platform::assertMainThread("runAutoHideLeaveReserveProbe");
    const double thickness = inspection::barThickness(bar).value_or(0.0);
    const auto point =
        leaveReserveProbePoint(inspection::barEdge(bar), thickness, *containerBounds);

    LeaveReserveReadings readings;
    runBarLayoutPass(bar);
    readings.idleCovered = trackerHolds(bar, point).value_or(false);

    staging::claimGrowthReserve(bar, leaveReserveClaim);
    runBarLayoutPass(bar);
    readings.claimed = inspection::growthReserve(bar).value_or(0.0) > 0;
    const auto frame = inspection::panelTargetFrame(bar).value_or(platform::Rect{});
    const double extent = inspection::barEdge(bar).orientation == Orientation::vertical
                              ? frame.size.width
                              : frame.size.height;
    readings.grew = panelGrewByReserve(extent, thickness, leaveReserveClaim);
    readings.whileClaimed = trackerHolds(bar, point).value_or(false);
    (void)inspection::readLeaveTracker(
        bar, [&readings](const platform::View& tracker, const platform::View& container) {
            readings.trackerBounds = tracker.bounds();
            readings.containerBounds = container.bounds();
        });

    staging::claimGrowthReserve(bar, 0);
    runBarLayoutPass(bar);
    readings.afterRelease = trackerHolds(bar, point).value_or(false);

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
