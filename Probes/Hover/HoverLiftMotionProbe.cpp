// The hover lift motion probe.
#include "Probes/Hover/HoverLiftMotionProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace vorlane::probes {

namespace HoverLiftMotionProbe {

namespace {

// Watches an item's content glide up and back down, and judges whether it really moved through
// intermediate places. A detached coroutine builds the fixture bar, turns the rise on, reads the
// rest lift, then moves the pointer onto the middle item and off again, collecting timed samples
// after each move. Those samples go to a pure verdict function, which needs no bar. The half point
// below is both the least travel that counts and the margin that keeps samples near either end
// from counting as intermediate.
constexpr double threshold = 0.5;

std::string samplesText(const std::vector<double>& values) {
    std::string text;
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index ? "," : "") + platform::formatFixed(values[index], 2);
    }
    return text;
}

} // namespace

// Judges by counting samples strictly inside the travel, half a point in from each end. With rest
// 0, rise {2, 5, 9} and fall {6, 3, 0}, peak is 9 and floor 0; 2 and 5 lie between 0.5 and 8.5, as
// do 6 and 3, so both directions count two and the run passes. A jump straight from 0 to 9 counts
// none and fails.
Outcome verdict(double rest, const std::vector<double>& rise, const std::vector<double>& fall) {
    // With no rise samples the peak equals rest, so rose is false; with no fall samples the floor
    // equals the peak, so fell is false. Empty input therefore fails instead of dereferencing an
    // end iterator.
    const double peak = rise.empty() ? rest : *std::max_element(rise.begin(), rise.end());
    const double floor = fall.empty() ? peak : *std::min_element(fall.begin(), fall.end());
    const auto between = [](const std::vector<double>& values, double low, double high) {
        return std::count_if(values.begin(), values.end(),
                             [&](double value) { return low < value && value < high; });
    };
    const auto roseCount = between(rise, rest + threshold, peak - threshold);
    const auto fellCount = between(fall, floor + threshold, peak - threshold);
    const bool rose = peak > rest + threshold;
    const bool fell = floor < peak - threshold;
    const bool roseGradually = roseCount >= 2;
    const bool fellGradually = fellCount >= 2;
    std::set<long long> quarters;
    for (const auto* list : {&rise, &fall}) {
        for (const double value : *list) {
            // Rounds to quarter points so tiny jitter does not pass for movement: 0.05 and 0.10
            // both give 0, while 0.30 gives 1.
            quarters.insert(std::llround(value * 4));
        }
    }
    const std::string tag(hoverLiftMotionTag);
    const std::string detail =
        "restOffset=" + platform::formatFixed(rest, 2) + " peak=" + platform::formatFixed(peak, 2) +
        " fallFloor=" + platform::formatFixed(floor, 2) + " rose=" + truthText(rose) +
        " fell=" + truthText(fell) + " roseGradually=" + truthText(roseGradually) +
        " fellGradually=" + truthText(fellGradually) + " riseSamples=[" + samplesText(rise) +
        "] fallSamples=[" + samplesText(fall) + "]";
    // One bucket or none cannot pass below either, since a fall needs more than half a point. This
    // branch only changes the wording, so a display that showed no motion is told apart from a
    // glide that went wrong.
    if (quarters.size() < 2) {
        return {false, "FAIL " + tag +
                           " unmeasured=true (every sample read the same value on both sweeps, "
                           "indistinguishable from a sleeping display) " +
                           detail};
    }
    const bool passed = rose && fell && roseGradually && fellGradually;
    return {passed, std::string(passed ? "OK " : "FAIL ") + tag + " " + detail};
}

} // namespace HoverLiftMotionProbe

namespace {

using Chrome = BundledChromeStrategyExtension;

// The item's lift as the screen shows it: |x| + |y| of its content's presented translation.
double presentedLift(const BarController& bar, const std::string& identity) {
    // Looked up again on each call, so a sample reflects the view as it is now. An item that is
    // gone and one without a presented translation both read as 0.
    const auto item = hoverItem(bar, identity);
    if (!item || !item->presentedContentTranslation) {
        return 0;
    }
    return std::abs(item->presentedContentTranslation->x) +
           std::abs(item->presentedContentTranslation->y);
}

// The bar and the identity are taken by value because the coroutine suspends between samples and
// its frame must keep them alive; the executor is only referenced and has to outlive the task.
platform::Task<std::vector<double>> sampleWindow(platform::Executor& executor,
                                                 std::shared_ptr<BarController> bar,
                                                 std::string identity) {
    std::vector<double> samples;
    const auto deadline = std::chrono::steady_clock::now() + hoverMotionWindow;
    while (std::chrono::steady_clock::now() < deadline) {
        // Pauses before reading, so the first sample is taken one slice after the pointer moved.
        // With 280 ms and 20 ms slices that gives at most about 14 samples, fewer when pauses run
        // long.
        co_await probePause(executor, hoverMotionSlice);
        samples.push_back(presentedLift(*bar, identity));
    }
    co_return samples;
}

platform::Task<void> runLiftMotion(ProbeRun probe) {
    platform::assertMainThread("HoverLiftMotionProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(hoverLiftMotionTag);
    const auto bar = co_await makeHoverFixtureBar("hl", "Lift window ", 5);
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    co_await writeChromeHoverSetting(bar, std::string(Chrome::hoverEffectConfigKey), "rise");
    co_await writeChromeHoverSetting(bar, std::string(Chrome::hoverRiseMagnitudeConfigKey),
                                     platform::formatDouble(45.0));
    const auto items = inspection::hoverItems(*bar);
    if (items.size() < 3) {
        finishHoverProbe(report, probe.output, tag, false,
                         "fewer than 3 items rendered, items=" + std::to_string(items.size()), bar);
        co_return;
    }
    const auto& peakItem = items[items.size() / 2];
    if (!peakItem.screenFrame || !peakItem.presentedContentTranslation) {
        finishHoverProbe(report, probe.output, tag, false,
                         "no screen frame or content layer resolved for the peak item", bar);
        co_return;
    }
    const std::string identity = peakItem.identity;
    // The pointer leaves the bar first so that the rest value is not read from an item already
    // under it.
    driving::movePointer(*bar, hoverOffBarPoint);
    const double rest = presentedLift(*bar, identity);
    driving::movePointer(*bar, rectCentre(*peakItem.screenFrame));
    const auto rise = co_await sampleWindow(*probe.executor, bar, identity);
    driving::movePointer(*bar, hoverOffBarPoint);
    const auto fall = co_await sampleWindow(*probe.executor, bar, identity);
    const auto outcome = HoverLiftMotionProbe::verdict(rest, rise, fall);
    // Ends by hand in the same order as finishHoverProbe, which would put a second OK or FAIL and
    // tag in front of a line that already carries them.
    probeBarStopper(bar)();
    if (probe.output.restoreStores) {
        probe.output.restoreStores();
    }
    report.endWith(outcome.line, outcome.passed ? 0 : 1);
}

} // namespace

// Returns before the probe has finished; the spawned task works on its own ProbeRun.
void runHoverLiftMotionProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runLiftMotion, probe).detach();
}

} // namespace vorlane::probes
