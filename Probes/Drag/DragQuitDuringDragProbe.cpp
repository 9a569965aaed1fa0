// The quit during drag probe.
#include "Probes/Drag/DragQuitDuringDragProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarHandle.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view quitDuringDragTag = "QUIT-1";

platform::Task<void> driveQuitDuringDrag(ProbeRun run) {
    ProbeReport report(run.output);
    const auto w = makeDragProbeWindow("w", "W");
    const auto a = makeDragProbeWindow("a", "A");
    const std::vector<WindowInfo> records = {w, a, makeDragProbeWindow("b", "B")};
    const auto windows = probeWindowsOf(records);
    const auto bar =
        co_await makeProbeBarController(windows, probeSpaceOf("probe.space", records), false);
    if (!bar) {
        report.failEarly(quitDuringDragTag, "fixture items did not render");
        co_return;
    }
    const auto view = probeFirstItemView(*bar, a.identity.token);
    const auto start =
        view ? probeViewCentre(view->frame(), probeBarIsVertical(*bar)) : platform::Point{};
    auto drag = view ? ProbeBarDrag::enter(bar, a.identity.token, start) : std::nullopt;
    if (!drag) {
        report.failEarly(quitDuringDragTag, "fixture items did not render", probeBarStopper(bar));
        co_return;
    }
    co_await probePause(*run.executor, 100ms);
    const bool dragActive = drag->machineActive();

    std::erase_if(windows->windows,
                  [&](const WindowInfo& window) { return window.identity == w.identity; });
    co_await refreshProbeBarUnlessDragging(bar);
    const bool renderedMidDrag = probeFirstItemView(*bar, w.identity.token).has_value();

    drag->exit();
    drag->end(start);
    co_await probePause(*run.executor, 150ms);
    // No refresh of the probe's own: the drag's end brings the bar up to date by itself.
    const bool goneAfterEnd = !probeFirstItemView(*bar, w.identity.token).has_value();

    const bool passed = dragActive && renderedMidDrag && goneAfterEnd;
    const std::string detail = std::string("dragActive=") + truthText(dragActive) +
                               " wRenderedMidDrag=" + truthText(renderedMidDrag) +
                               " wGoneAfterEnd=" + truthText(goneAfterEnd);
    report.criterion(quitDuringDragTag, passed, detail);
    report.finishStoppingController(quitDuringDragTag, passed, detail, probeBarStopper(bar));
}

} // namespace

void runDragQuitDuringDragProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveQuitDuringDrag, probe).detach();
}

} // namespace vorlane::probes
