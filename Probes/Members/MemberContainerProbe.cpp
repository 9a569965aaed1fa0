// The member container size and indicator band probes.
#include "Probes/Members/MemberContainerProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarReadings.h"

#include <cmath>

namespace vorlane::probes {

namespace MemberContainerChecks {

namespace {

bool within(double value, double expected) {
    return std::abs(value - expected) <= sizeTolerance;
}

std::string sizeText(const platform::Size& size) {
    return "(" + platform::formatDouble(size.width) + ", " + platform::formatDouble(size.height) +
           ")";
}

} // namespace

SizeVerdict judgeSizes(const SizeReading& reading) {
    SizeVerdict verdict;
    verdict.baselineReal = reading.baseline.width > 0 && reading.baseline.height > 0;
    verdict.overrideExact = within(reading.overridden.width, declaredFootprint.width) &&
                            within(reading.overridden.height, declaredFootprint.height);
    verdict.restoredExact = within(reading.restored.width, reading.baseline.width) &&
                            within(reading.restored.height, reading.baseline.height);
    return verdict;
}

std::string sizeDetail(const SizeReading& reading, const SizeVerdict& verdict) {
    return "baseline=" + sizeText(reading.baseline) +
           " overridden=" + sizeText(reading.overridden) +
           " restored=" + sizeText(reading.restored) +
           " baselineReal=" + truthText(verdict.baselineReal) +
           " overrideExact=" + truthText(verdict.overrideExact) +
           " restoredExact=" + truthText(verdict.restoredExact);
}

namespace {

// The item size the check measures at.
constexpr double measuredItemSize = 44;

// The fixture bar over the windows x and y on one Space, as its start left it.
platform::Task<std::shared_ptr<BarController>> makeFixtureBar() {
    const std::vector<WindowInfo> records{makeDragProbeWindow("x", "X"),
                                          makeDragProbeWindow("y", "Y")};
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    co_return co_await makeProbeBarController(windows, spaces, false);
}

void failEarly(const ProbeRun& run, ProbeReport& report, std::string_view tag,
               std::string_view message, const std::shared_ptr<BarController>& bar) {
    report.failEarly(tag, message, [&run, bar] {
        probeBarStopper(bar)();
        if (run.output.restoreStores) {
            run.output.restoreStores();
        }
    });
}

platform::Task<void> containerSize(ProbeRun run) {
    platform::assertMainThread("MemberContainerProbe.run");
    ProbeReport report(run.output);
    const std::string tag = "CONTAINER-SIZE-1";
    const auto bar = co_await makeFixtureBar();
    const auto views =
        bar ? inspection::itemViews(*bar) : std::vector<inspection::ItemViewReading>{};
    if (views.empty()) {
        failEarly(run, report, tag, "no fixture item rendered", bar);
        co_return;
    }
    const auto& first = views.front().identity;
    const auto baseline = inspection::itemExtent(*bar, first, measuredItemSize);
    const auto overridden = inspection::itemExtentWithDeclaredFootprint(
        *bar, first, measuredItemSize, declaredFootprint);
    const auto restored =
        inspection::itemExtentWithDeclaredFootprint(*bar, first, measuredItemSize, std::nullopt);
    if (!baseline || !overridden || !restored) {
        failEarly(run, report, tag, "no fixture item rendered", bar);
        co_return;
    }
    const SizeReading reading{*baseline, *overridden, *restored};
    const auto verdict = judgeSizes(reading);
    finishDragProbe(report, run.output, tag, verdict.passed(), sizeDetail(reading, verdict), bar);
}

platform::Task<void> indicatorSeam(ProbeRun run) {
    platform::assertMainThread("MemberIndicatorProbe.run");
    ProbeReport report(run.output);
    const std::string tag = "SEAM-1";
    const auto bar = co_await makeFixtureBar();
    const auto bands = bar ? inspection::freshItemViewBands(*bar) : std::nullopt;
    if (!bands) {
        failEarly(run, report, tag, "no fixture item rendered", bar);
        co_return;
    }
    if (!bands->topLevel || !bands->member) {
        failEarly(run, report, tag, "makeItemView returned nil for a resolved item", bar);
        co_return;
    }
    const bool defaultBand = *bands->topLevel;
    const bool seamBand = *bands->member;
    finishDragProbe(report, run.output, tag, defaultBand && !seamBand,
                    "default band=" + truthText(defaultBand) + " seam band=" + truthText(seamBand),
                    bar);
}

} // namespace

} // namespace MemberContainerChecks

void runMemberContainerProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &MemberContainerChecks::containerSize, probe).detach();
}

void runMemberIndicatorProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &MemberContainerChecks::indicatorSeam, probe).detach();
}

} // namespace vorlane::probes
