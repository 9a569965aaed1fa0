// The splice probe.
#include "Probes/Drag/DragSpliceProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"

#include <algorithm>

namespace vorlane::probes {

namespace {

constexpr std::string_view spliceTag = "SPLICE-1";

std::vector<std::string> keptOnly(const std::vector<std::string>& order, const std::string& first,
                                  const std::string& second) {
    std::vector<std::string> kept;
    std::ranges::copy_if(order, std::back_inserter(kept), [&](const std::string& identity) {
        return identity == first || identity == second;
    });
    return kept;
}

platform::Task<void> driveSplice(ProbeRun run) {
    ProbeReport report(run.output);
    const std::vector<WindowInfo> records = {makeDragProbeWindow("a", "A"),
                                             makeDragProbeWindow("b", "B"),
                                             makeDragProbeWindow("c", "C")};
    const auto windows = probeWindowsOf(records);
    const auto bar =
        co_await makeProbeBarController(windows, probeSpaceOf("probe.space", records), false);
    if (!bar) {
        report.failEarly(spliceTag, "fixture items did not resolve a source");
        co_return;
    }
    std::vector<ItemIdentity> pinned;
    for (const auto& record : records) {
        if (!inspection::itemSourceID(*bar, record.identity)) {
            report.failEarly(spliceTag, "fixture items did not resolve a source",
                             probeBarStopper(bar));
            co_return;
        }
        pinned.push_back(record.identity);
    }
    // Pinned in this order as the release of a reorder drop pins the order it left drawn.
    driving::pinRenderedOrder(*bar, pinned, false);
    co_await refreshProbeBarUnlessDragging(bar);
    std::erase_if(windows->windows,
                  [&](const WindowInfo& window) { return window.identity == records[1].identity; });
    co_await refreshProbeBarUnlessDragging(bar);

    const auto& a = records[0].identity.token;
    const auto& c = records[2].identity.token;
    const auto order = probeBarOrder(*bar);
    const bool kept = spliceKeptOrder(order, a, c);
    const std::string detail = "order=" + quotedTexts(keptOnly(order, a, c));
    report.criterion(spliceTag, kept, detail);
    report.finishStoppingController(spliceTag, kept, detail, probeBarStopper(bar));
}

} // namespace

bool spliceKeptOrder(const std::vector<std::string>& barOrder, const std::string& first,
                     const std::string& second) {
    return keptOnly(barOrder, first, second) == std::vector<std::string>{first, second};
}

void runDragSpliceProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveSplice, probe).detach();
}

} // namespace vorlane::probes
