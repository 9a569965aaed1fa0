// The bar step entry visibility probe.
#include "Probes/StepHistory/BarStepVisibilityProbe.h"

#include "Hosting/Settings/BarStepEntries.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/StepHistory/BarStepRoutines.h"

#include <array>
#include <chrono>
#include <utility>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view stepVisibilityTag = "BAR-STEP-VISIBILITY";
// After set-up and after each group of writes: the coordinator's own tasks (the apply, the
// step's settle) run meanwhile.
constexpr auto stepVisibilityWriteWait = 400ms;

constexpr std::array<std::string_view, 7> criteria{
    "default-state-shows-neither-entry-on-either-surface",
    "the-back-toggle-alone-adds-exactly-the-back-entry",
    "the-forward-toggle-alone-adds-exactly-the-forward-entry",
    "both-toggles-on-adds-both-entries-and-no-more",
    "turning-both-off-again-empties-the-menu",
    "reach-alone-with-both-toggles-off-still-renders-nothing",
    "reach-bothMenus-with-both-toggles-on-carries-both-surfaces",
};

// The writes before each criterion: key and value, in order.
using Writes = std::vector<std::pair<std::string_view, std::string_view>>;
Writes toggles(std::string_view back, std::string_view forward) {
    return {{BarStepEntryVisibility::showBackConfigKey, back},
            {BarStepEntryVisibility::showForwardConfigKey, forward}};
}
const std::array<Writes, 7>& writesBefore() {
    static const std::array<Writes, 7> writes{
        Writes{},
        toggles("true", "false"),
        toggles("false", "true"),
        toggles("true", "true"),
        toggles("false", "false"),
        Writes{{BarStepReaches::configKey, "bothMenus"}},
        toggles("true", "true"),
    };
    return writes;
}

StepEntrySurfaces readSurfaces(BarController& bar) {
    return {menuItemTitles(barStepMenuItems(BarStepMenuSurface::bar, bar)),
            menuItemTitles(barStepMenuItems(BarStepMenuSurface::item, bar))};
}

std::string bothSurfaces(const StepEntrySurfaces& read) {
    return "bar=" + quotedListForm(read.bar) + " item=" + quotedListForm(read.item);
}

platform::Task<void> driveStepVisibility(ProbeRun probe) {
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    auto stage = ProbeBarStage::program();
    auto base = stage.base ? stage.base() : std::nullopt;
    if (!base) {
        report.failEarly(stepVisibilityTag, "the probe's bar could not be built");
        co_return;
    }
    if (!base->services.executor) {
        base->services.executor = &executor;
    }
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!stage.allowsOnscreen) {
        screen = offscreenProbeMetrics(screen);
    }
    // The stores are the launch's scratch ones, which the harness has set up already.
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, std::make_shared<DragProbeWindowService>(),
        emptyProbeSpace("probe.space.bar-step-visibility"), std::make_shared<DragProbeAppService>(),
        [] {}, [] {});
    if (!bar) {
        report.failEarly(stepVisibilityTag, "the probe's bar could not be built");
        co_return;
    }
    driving::startBar(*bar);
    co_await probePause(executor, stepVisibilityWriteWait);

    const auto stored = [&](std::string_view key) {
        return barSettingValue(*bar, std::string(inspection::hostSettingsOwner()),
                               std::string(key));
    };
    const auto unmeasurable = unmeasurableStepEntryCriteria(
        stored(BarStepEntryVisibility::showBackConfigKey),
        stored(BarStepEntryVisibility::showForwardConfigKey), stored(BarStepReaches::configKey));

    std::vector<std::string> backOnly;
    for (int order = 1; order <= static_cast<int>(criteria.size()); ++order) {
        const auto& writes = writesBefore()[order - 1];
        for (const auto& [key, value] : writes) {
            driving::writeSetting(*bar, std::string(inspection::hostSettingsOwner()),
                                  std::string(key), std::string(value));
        }
        if (!writes.empty()) {
            co_await probePause(executor, stepVisibilityWriteWait);
        }
        const auto read = readSurfaces(*bar);
        if (order == 2) {
            backOnly = read.bar;
        }
        const auto judged = judgeStepEntries(order, read, backOnly);
        if (const auto& reason = unmeasurable[order - 1]) {
            report.unmeasured(judged.criterion, *reason + ", " + judged.detail);
        } else {
            report.criterion(judged.criterion, judged.passed, judged.detail);
        }
    }
    report.finishAfterCleanup(stepVisibilityTag, report.passed(), report.verdictDetail(), {});
}

} // namespace

StepEntryJudgement judgeStepEntries(int order, const StepEntrySurfaces& read,
                                    const std::vector<std::string>& backOnly) {
    StepEntryJudgement judged;
    if (order < 1 || order > static_cast<int>(criteria.size())) {
        return judged;
    }
    judged.criterion = criteria[order - 1];
    const auto bar = quotedListForm(read.bar);
    switch (order) {
    case 1:
    case 6:
        judged.passed = read.bar.empty() && read.item.empty();
        judged.detail = bothSurfaces(read);
        break;
    case 2:
        judged.passed = read.bar.size() == 1 && read.item.empty();
        judged.detail = bothSurfaces(read);
        break;
    case 3:
        judged.passed = read.bar.size() == 1 && read.bar != backOnly;
        judged.detail = "bar=" + bar + " backOnlyWas=" + quotedListForm(backOnly);
        break;
    case 4:
        judged.passed = read.bar.size() == 2;
        judged.detail = "bar=" + bar;
        break;
    case 5:
        judged.passed = read.bar.empty();
        judged.detail = "bar=" + bar;
        break;
    case 7:
        judged.passed = read.bar.size() == 2 && read.item.size() == 2;
        judged.detail = bothSurfaces(read);
        break;
    default:
        break;
    }
    return judged;
}

std::vector<std::optional<std::string>>
unmeasurableStepEntryCriteria(const std::optional<std::string>& storedBack,
                              const std::optional<std::string>& storedForward,
                              const std::optional<std::string>& storedReach) {
    std::vector<std::optional<std::string>> reasons(criteria.size());
    std::vector<std::string> held;
    if (storedBack) {
        held.push_back(std::string(BarStepEntryVisibility::showBackConfigKey) + "=" + *storedBack);
    }
    if (storedForward) {
        held.push_back(std::string(BarStepEntryVisibility::showForwardConfigKey) + "=" +
                       *storedForward);
    }
    if (storedReach) {
        held.push_back(std::string(BarStepReaches::configKey) + "=" + *storedReach);
    }
    if (!held.empty()) {
        reasons[0] = "the stored settings already hold " + joinedTexts(held) +
                     ", so the shipped defaults cannot be seen";
    }
    if (storedReach && BarStepReaches::resolved(storedReach) != BarStepReach::barMenu) {
        for (std::size_t index = 1; index <= 4; ++index) {
            reasons[index] = "the stored reach " + *storedReach +
                             " moves the entries off the bar's own menu alone";
        }
    }
    return reasons;
}

void runBarStepVisibilityProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveStepVisibility, probe).detach();
}

} // namespace vorlane::probes
