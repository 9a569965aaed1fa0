// The Space preview pressure probe.
#include "Probes/Members/PreviewPressureProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Members/SpacePreviewFixture.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>

namespace vorlane::probes {

namespace PreviewPressureChecks {

namespace {

// Builds a crowded bar, reads one preview container's geometry, and judges it by plain arithmetic.
// The coroutine fills a PressureReading from the bar's chrome, its degradation table and the
// container's frames, and judge turns that into a PressureVerdict without touching the bar. All
// four conditions must hold, so a small container counts only when the bar is really under
// pressure. This tolerance, half a point, keeps rounding in the layout from passing as shrinking.
constexpr double tolerance = 0.5;
// Counted between neighbours only, so three members have two gaps.
constexpr double memberGap = 4;
// The item size of the chrome the check assumes when the bar reports no active one.
constexpr double fallbackItemSize = 36;
constexpr int plainWindows = 220;

std::string numbers(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index == 0 ? "" : ", ") + platform::formatDouble(values[index]);
    }
    return text + "]";
}

} // namespace

PressureVerdict judge(const PressureReading& reading) {
    PressureVerdict verdict;
    // An item without an icon side counts as full size, so it never proves pressure. An empty
    // table gives false, and the verdict fails even if the container is small. The comparison is
    // strict, with no tolerance.
    verdict.pressureIsReal =
        std::any_of(reading.sides.begin(), reading.sides.end(), [&](const auto& side) {
            return side.value_or(reading.itemSize) < reading.itemSize;
        });
    // One shrunk member is enough; the others may keep their full size.
    verdict.membersCompacted =
        std::any_of(reading.memberCross.begin(), reading.memberCross.end(),
                    [&](double cross) { return cross < reading.itemSize - tolerance; });
    // The origins are compared exactly, so a member shifted across the bar by any amount breaks
    // the row. An empty list gives true without front() being called; the other conditions must
    // then decide.
    verdict.singleRow =
        std::all_of(reading.memberCrossOrigins.begin(), reading.memberCrossOrigins.end(),
                    [&](double origin) { return origin == reading.memberCrossOrigins.front(); });
    // Held as a double so that the product and the gap count are computed in the same type as the
    // item size.
    const double n = reading.awayWindows;
    verdict.undegradedMain = reading.itemSize * n + (n - 1) * memberGap;
    verdict.belowUndegraded = reading.containerMain < verdict.undegradedMain - tolerance;
    verdict.passed = verdict.pressureIsReal && verdict.membersCompacted && verdict.singleRow &&
                     verdict.belowUndegraded;
    return verdict;
}

// Carries the measured values beside the four answers, so a false one can be traced:
// belowUndegraded, for instance, is read from containerMain and undegradedMain.
std::string detail(const PressureReading& reading, const PressureVerdict& verdict) {
    return "pressureIsReal=" + truthText(verdict.pressureIsReal) +
           " membersCompacted=" + truthText(verdict.membersCompacted) +
           " singleRow=" + truthText(verdict.singleRow) +
           " belowUndegraded=" + truthText(verdict.belowUndegraded) +
           " containerMain=" + platform::formatDouble(reading.containerMain) +
           " undegradedMain=" + platform::formatDouble(verdict.undegradedMain) +
           " itemSize=" + platform::formatDouble(reading.itemSize) +
           " memberCross=" + numbers(reading.memberCross) + " blindSpot=" + std::string(blindSpot);
}

namespace {

// The early ends are ordered by what they need: a missing bar first, then a configuration that
// can't show previews, then a missing container.
platform::Task<void> measurePressure(ProbeRun run) {
    platform::assertMainThread("SpacePreviewPressureProbe.run");
    ProbeReport report(run.output);
    std::vector<WindowInfo> plain;
    // The names run from p0 to p219. No owner is passed, unlike in the nested group fixture, where
    // a shared owner pairs the windows.
    for (int index = 0; index < plainWindows; ++index) {
        const std::string name = "p" + std::to_string(index);
        plain.push_back(makeDragProbeWindow(name, "Plain " + std::to_string(index)));
    }
    const std::vector<WindowInfo> away{makeDragProbeWindow("away.a", "AWAY-A"),
                                       makeDragProbeWindow("away.b", "AWAY-B"),
                                       makeDragProbeWindow("away.c", "AWAY-C")};
    const auto services = twoSpaceServices(plain, away);
    const auto bar = co_await makeProbeBarController(services.windows, services.spaces, false);
    // There is no bar to stop, so the restore step alone is handed over. This test precedes the
    // configuration check, which lets a null bar through.
    if (!bar) {
        report.failEarly(tag,
                         "precondition: no rendered preview container over the away Space. "
                         "items=0",
                         run.output.restoreStores);
        co_return;
    }
    if (endedUnconfigured(bar, report, run.output, tag)) {
        co_return;
    }
    // The frames and the degradation table are read only after these three refreshes, each awaited
    // before the next starts.
    for (int step = 0; step < 3; ++step) {
        co_await refreshProbeBarUnlessDragging(bar);
    }
    // The container is looked for by its members' identities, since its own identity is not known
    // beforehand.
    std::set<std::string> awayIdentities;
    for (const auto& window : away) {
        awayIdentities.insert(window.identity.token);
    }
    const auto container = previewContainerOver(*bar, awayIdentities);
    if (!container) {
        const auto items = inspection::itemViews(*bar).size();
        finishDragProbe(report, run.output, tag, false,
                        "precondition: no rendered preview container over the away Space. items=" +
                            std::to_string(items),
                        bar);
        co_return;
    }
    report.precondition("preview-container", "identity=" + container->identity + " members=" +
                                                 std::to_string(container->members.size()));
    PressureReading reading;
    reading.awayWindows = static_cast<int>(away.size());
    const auto chrome = inspection::activeChrome(*bar);
    // The same size serves as the limit for the icon sides and the members and as the base of the
    // full length, so the fallback affects all three.
    reading.itemSize = chrome ? chrome->itemSize : fallbackItemSize;
    for (const auto& [index, degradation] : inspection::itemDegradations(*bar)) {
        reading.sides.push_back(degradation.iconSide);
    }
    // On a vertical bar items follow one another downwards, so width and minX lie across it and
    // height along it; on a horizontal bar the roles swap. A mix-up would compare the container's
    // thickness with the length of three items.
    const bool vertical = inspection::isVertical(*bar);
    for (const auto& member : container->members) {
        reading.memberCross.push_back(vertical ? member.frame.width() : member.frame.height());
        reading.memberCrossOrigins.push_back(vertical ? member.frame.minX() : member.frame.minY());
    }
    reading.containerMain = vertical ? container->frame.height() : container->frame.width();
    const auto verdict = judge(reading);
    finishDragProbe(report, run.output, tag, verdict.passed, detail(reading, verdict), bar);
}

} // namespace

} // namespace PreviewPressureChecks

// The coroutine receives its own copy of the run, so nothing depends on this call's argument once
// it has returned.
void runPreviewPressureProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &PreviewPressureChecks::measurePressure, probe).detach();
}

} // namespace vorlane::probes
