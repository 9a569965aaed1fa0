// The overlap performance probe.
#include "Probes/Hover/OverlapPerfProbe.h"

#include "Hosting/Interaction/CompactionStrategy.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Hover/OverlapProbeKit.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/SettingsWindowPort.h"
#include "Probes/Seam/StagedSteps.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace vorlane::probes {

namespace OverlapPerfProbe {

// Times three full render passes over a fixture bar and reports how many items each one
// re-applied. runPerf reads the window count through itemCount, optionally turns the overlap step
// off, fills one TimedPass per pass, and lets verdict turn them into a line and an exit status.
// The seconds are printed but never judged; only the re-applied counts and skipped passes decide
// the outcome.
int itemCount(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return defaultItems;
    }
    std::size_t at = (text->front() == '+' || text->front() == '-') ? 1 : 0;
    if (at == text->size()) {
        return defaultItems;
    }
    // The text is checked digit by digit because strtoll alone would accept leading spaces and
    // stop quietly at trailing text, reading 80x as 80.
    for (std::size_t index = at; index < text->size(); ++index) {
        if ((*text)[index] < '0' || (*text)[index] > '9') {
            return defaultItems;
        }
    }
    // strtoll sets errno on overflow but does not clear it on success, so an earlier range error
    // would otherwise reject a good number. Values outside the limits fall back to the default
    // rather than being clamped: 10001 and -5 both give 80.
    errno = 0;
    const long long value = std::strtoll(text->c_str(), nullptr, 10);
    if (errno == ERANGE || value < 0 || value > maximumItems) {
        return defaultItems;
    }
    return static_cast<int>(value);
}

Verdict verdict(int items, const std::vector<TimedPass>& passes) {
    std::string elapsed;
    std::string reapplied;
    std::string shortPasses;
    std::string skipped;
    for (std::size_t index = 0; index < passes.size(); ++index) {
        const auto& pass = passes[index];
        const std::string number = std::to_string(index + 1);
        elapsed += (index ? "/" : "") + platform::formatDouble(pass.seconds) + " seconds";
        reapplied += (index ? "/" : "") + std::to_string(pass.reapplied);
        // A skipped pass is not also counted as short, since it had no chance to re-apply
        // anything. Passes are numbered from 1.
        if (pass.skipped) {
            skipped += (skipped.empty() ? "" : ",") + number;
        } else if (pass.reapplied < items) {
            shortPasses += (shortPasses.empty() ? "" : ",") + number;
        }
    }
    std::string detail = std::string(overlapPerfTag) + " items=" + std::to_string(items) +
                         " elapsed=" + elapsed + " reapplied=" + reapplied;
    if (!shortPasses.empty()) {
        detail += " short=" + shortPasses;
    }
    if (!skipped.empty()) {
        detail += " skipped=" + skipped;
    }
    // A short pass outranks a skipped one. With 80 items, counts of 80/79/0 and the third pass
    // skipped, the detail ends in short=2 skipped=3 and the status is 1.
    if (!shortPasses.empty()) {
        return {1, "FAIL " + detail};
    }
    if (!skipped.empty()) {
        return {2, "UNMEASURED " + detail};
    }
    return {0, "OK " + detail};
}

} // namespace OverlapPerfProbe

namespace {

using namespace OverlapPerfProbe;

std::optional<std::string> environmentText(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

platform::Task<void> runPerf(ProbeRun probe) {
    platform::assertMainThread("OverlapPerfProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(overlapPerfTag);
    const int items = itemCount(environmentText(overlapPerfItemsVariable));
    const auto fixture = co_await makeOverlapFixture("w", "Window ", items);
    const auto bar = fixture.bar;
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    // The variable's presence is what counts, not its value; even 0 turns the step off.
    if (environmentText(overlapPerfDisableVariable)) {
        driving::setCompactionStepEnabled(*bar, std::string(OverlapCompactionStrategy::strategyID),
                                          false);
    }
    co_await refreshProbeBarUnlessDragging(bar);
    std::vector<TimedPass> passes;
    for (int pass = 0; pass < 3; ++pass) {
        staging::forgetRenderGate(*bar);
        // The measurement counter runs on from pass to pass, so the count for one pass is the
        // difference between the readings around it.
        const auto before = inspection::leafMeasurements(*bar).value_or(0);
        TimedPass timed;
        const auto start = std::chrono::steady_clock::now();
        // The drag check is made here, rather than through refreshProbeBarUnlessDragging, so that
        // a skipped pass can be recorded. Its elapsed time then covers little more than the check.
        if (inspection::dragMachineActive(*bar) || inspection::barDragActive(*bar)) {
            timed.skipped = true;
        } else {
            (void)co_await driving::refresh(*bar);
        }
        timed.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timed.reapplied = inspection::leafMeasurements(*bar).value_or(0) - before;
        passes.push_back(timed);
    }
    const auto outcome = verdict(items, passes);
    // The bar is stopped before the stores are restored, and the result line comes last, once the
    // clean-up is done.
    probeBarStopper(bar)();
    if (probe.output.restoreStores) {
        probe.output.restoreStores();
    }
    report.endWith(outcome.line, outcome.status);
}

} // namespace

void runOverlapPerfProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runPerf, probe).detach();
}

} // namespace vorlane::probes
