// The Space dither probe.
#include "Probes/Drag/DragSpaceDitherProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>

namespace vorlane::probes {

namespace {

constexpr std::string_view spaceDitherTag = "SPACE-1";
const std::string firstSpace = "probe.space.s1";
const std::string secondSpace = "probe.space.s2";

std::vector<std::string> identitiesOf(const std::vector<WindowInfo>& records) {
    std::vector<std::string> identities;
    for (const auto& record : records) {
        identities.push_back(record.identity.token);
    }
    return identities;
}

std::set<std::string> shownIdentities(const BarController& bar, std::size_t& count) {
    std::set<std::string> shown;
    count = 0;
    const auto views = inspection::itemViews(bar);
    count = views.size();
    for (const auto& view : views) {
        shown.insert(view.identity);
    }
    return shown;
}

platform::Task<void> driveSpaceDither(ProbeRun run) {
    ProbeReport report(run.output);
    const std::vector<WindowInfo> first = {
        makeDragProbeWindow("s1a", "S1-A"), makeDragProbeWindow("s1b", "S1-B"),
        makeDragProbeWindow("s1c", "S1-C"), makeDragProbeWindow("s1d", "S1-D")};
    const std::vector<WindowInfo> second = {makeDragProbeWindow("s2a", "S2-A")};
    const auto spaces = probeSpaceOf(firstSpace, first);
    spaces->rosterBySpace[secondSpace] = second;
    const auto windows = probeWindowsOf(first);
    // The window list follows the current Space, as the system's does.
    std::weak_ptr<DragProbeSpaceService> weakSpaces = spaces;
    windows->spaceAwareProvider = [weakSpaces] {
        const auto held = weakSpaces.lock();
        return held ? held->windows(held->currentSpaceID) : std::vector<WindowInfo>{};
    };
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        report.failEarly(spaceDitherTag, "initialCount=0 afterS2Count=0 finalCount=0");
        co_return;
    }
    std::size_t initialCount = 0;
    (void)shownIdentities(*bar, initialCount);

    spaces->setCurrentSpaceID(secondSpace);
    co_await refreshProbeBarUnlessDragging(bar);
    std::size_t afterSecondCount = 0;
    const auto afterSecond = shownIdentities(*bar, afterSecondCount);
    // A bar that never followed the switch away would pass the switch back untested.
    const bool reachedSecond = showsOnly(afterSecond, identitiesOf(second), identitiesOf(first));

    spaces->setCurrentSpaceID(firstSpace);
    co_await refreshProbeBarUnlessDragging(bar);
    std::size_t finalViews = 0;
    const auto final = shownIdentities(*bar, finalViews);
    const bool returned = showsOnly(final, identitiesOf(first), identitiesOf(second));

    const bool passed = reachedSecond && returned;
    const std::string detail = "initialCount=" + std::to_string(initialCount) +
                               " afterS2Count=" + std::to_string(afterSecondCount) +
                               " finalCount=" + std::to_string(final.size()) +
                               " reachedS2=" + (reachedSecond ? "true" : "false");
    report.criterion(spaceDitherTag, passed, detail);
    report.finishStoppingController(spaceDitherTag, passed, detail, probeBarStopper(bar));
}

} // namespace

bool showsOnly(const std::set<std::string>& shown, const std::vector<std::string>& expected,
               const std::vector<std::string>& absent) {
    return std::ranges::all_of(expected,
                               [&](const std::string& each) { return shown.contains(each); }) &&
           std::ranges::none_of(absent,
                                [&](const std::string& each) { return shown.contains(each); });
}

void runDragSpaceDitherProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveSpaceDither, probe).detach();
}

} // namespace vorlane::probes
