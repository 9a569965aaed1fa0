// The view reuse probe.
#include "Probes/Drag/ViewReuseProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>

namespace vorlane::probes {

namespace ViewReuseChecks {

ReuseReading compare(const ViewSnapshot& before, const ViewSnapshot& after,
                     const std::vector<std::string>& fixtures, bool reordered) {
    ReuseReading reading;
    reading.reordered = reordered;
    for (const auto& [identity, view] : before) {
        const auto found = after.find(identity);
        if (found == after.end()) {
            continue;
        }
        reading.persisting.push_back(identity);
        if (found->second != view) {
            reading.changed.push_back(identity);
        }
        if (std::find(fixtures.begin(), fixtures.end(), identity) != fixtures.end()) {
            ++reading.fixturesPersisting;
        }
    }
    std::sort(reading.changed.begin(), reading.changed.end());
    return reading;
}

bool reusePassed(const ReuseReading& reading) {
    return reading.changed.empty() && reading.reordered && reading.fixturesPersisting >= 5;
}

std::string reuseDetail(const ReuseReading& reading) {
    std::string text = "persisting=" + std::to_string(reading.persisting.size()) +
                       " rebuilt=" + std::to_string(reading.changed.size());
    if (!reading.changed.empty()) {
        text += " changed=[";
        for (std::size_t index = 0; index < reading.changed.size(); ++index) {
            text += (index == 0 ? "" : ",") + reading.changed[index];
        }
        text += "]";
    }
    return text + " reordered=" + (reading.reordered ? "true" : "false");
}

} // namespace ViewReuseChecks

std::map<std::string, inspection::ViewInstance> snapshotItemViews(const BarController& bar) {
    return inspection::topLevelViewInstances(bar);
}

namespace ViewReuseChecks {

namespace {

ViewSnapshot objectsOf(const std::map<std::string, inspection::ViewInstance>& views) {
    ViewSnapshot objects;
    for (const auto& [identity, view] : views) {
        objects.emplace(identity, view.get());
    }
    return objects;
}

platform::Task<void> driveViewReuse(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag(criterion);
    std::vector<WindowInfo> records;
    std::vector<std::string> fixtures;
    for (const auto* name : {"a", "b", "c", "d", "e"}) {
        std::string title(name);
        title[0] = static_cast<char>(title[0] - 'a' + 'A');
        records.push_back(makeDragProbeWindow(name, title));
        fixtures.push_back("probe.drag." + std::string(name));
    }
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        finishDragProbe(report, run.output, tag, false, "fixture roster did not render", bar);
        co_return;
    }
    co_await writeGroupCreateDwellSetting(bar, "0");
    co_await refreshProbeBarUnlessDragging(bar);
    const auto& a = fixtures[0];
    const auto aView = probeFirstItemView(*bar, a);
    const auto cView = probeFirstItemView(*bar, fixtures[2]);
    if (!aView || !cView) {
        finishDragProbe(report, run.output, tag, false, "fixture roster did not render", bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const auto start = probeViewCentre(aView->frame(), vertical);
    const auto target = probeAxisPoint(probeMainEnd(cView->frame(), vertical) + 8,
                                       probeCrossMid(cView->frame(), vertical), vertical);
    // The views are held for the comparison, so a rebuilt view can never reuse a freed address.
    const auto before = snapshotItemViews(*bar);
    const auto orderBefore = probeBarOrder(*bar);
    std::vector<platform::Point> points{start, target};
    (void)co_await simulateBarDrag(bar, a, a, std::move(points), true, *run.executor);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto after = snapshotItemViews(*bar);
    const bool reordered = probeBarOrder(*bar) != orderBefore;
    const auto reading = compare(objectsOf(before), objectsOf(after), fixtures, reordered);
    finishDragProbe(report, run.output, tag, reusePassed(reading), reuseDetail(reading), bar);
}

} // namespace

} // namespace ViewReuseChecks

void runViewReuseProbe(const ProbeRun& probe) {
    using namespace ViewReuseChecks;
    platform::spawn(*probe.executor, &driveViewReuse, probe).detach();
}

} // namespace vorlane::probes
