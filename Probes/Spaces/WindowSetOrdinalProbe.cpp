// The window set ordinal check.
#include "Probes/Spaces/WindowSetOrdinalProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Appearance.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ChromeActs.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace WindowSetChecks {

namespace {

const std::vector<int> expectedSolid{0, 1, 2, 0};
constexpr std::int64_t expectedSlots = 3;
constexpr std::int64_t expectedFinalActive = 2;

std::string intList(const std::vector<int>& values) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index ? ", " : "") + std::to_string(values[index]);
    }
    return text + "]";
}

} // namespace

SolidReading solidOf(std::vector<DrawnSlot> slots) {
    std::stable_sort(slots.begin(), slots.end(),
                     [](const DrawnSlot& a, const DrawnSlot& b) { return a.minX < b.minX; });
    SolidReading reading;
    int solids = 0;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        if (slots[index].solid) {
            if (reading.index < 0) {
                reading.index = static_cast<int>(index);
            }
            ++solids;
        }
    }
    reading.single = solids == 1;
    return reading;
}

bool passed(const Reading& reading) {
    return reading.stampedSlots == expectedSlots &&
           reading.drawnSlots == static_cast<std::size_t>(expectedSlots) &&
           reading.everyStepSingle && reading.solidByStep == expectedSolid &&
           reading.finalActiveIndex == expectedFinalActive;
}

std::string detail(const Reading& reading) {
    return "stamped slots=" + std::to_string(reading.stampedSlots) + " on " + reading.identity +
           "; drawn places=" + std::to_string(reading.drawnSlots) +
           "; solidByStep=" + intList(reading.solidByStep) + " expected=" + intList(expectedSolid) +
           "; orderStableUnderFocus activeIndex=" +
           (reading.finalActiveIndex ? "Optional(" + std::to_string(*reading.finalActiveIndex) + ")"
                                     : std::string("nil"));
}

} // namespace WindowSetChecks

namespace {

using namespace std::chrono_literals;

struct SetView {
    std::string identity;
    std::int64_t slots = 0;
};

// The first top-level view, in bar order, that stands for a set of windows.
std::optional<SetView> firstWindowSet(const BarController& bar, std::vector<std::string>& all) {
    std::optional<SetView> found;
    for (const auto& view : inspection::itemViews(bar)) {
        all.push_back(view.identity);
        if (found) {
            continue;
        }
        inspection::readItemView(bar, view.identity, [&](const BoxItemView& item) {
            const auto set = inspection::windowSetOf(item);
            if (set && set->slotCount > 0) {
                found = SetView{view.identity, set->slotCount};
            }
        });
    }
    return found;
}

// A slot is solid when it wears the mark colour itself, not its dimmed form.
std::vector<WindowSetChecks::DrawnSlot> drawnSlots(const BarController& bar,
                                                   const std::string& identity) {
    std::vector<WindowSetChecks::DrawnSlot> slots;
    inspection::readItemView(bar, identity, [&](const BoxItemView& view) {
        for (const auto& slot : inspection::shownMultiplicitySlots(view)) {
            slots.push_back({slot.minX, slot.solid});
        }
    });
    return slots;
}

std::optional<std::int64_t> activeIndexOf(const BarController& bar, const std::string& identity) {
    std::optional<std::int64_t> active;
    inspection::readItemView(bar, identity, [&](const BoxItemView& view) {
        if (const auto set = inspection::windowSetOf(view)) {
            active = set->activeIndex;
        }
    });
    return active;
}

platform::Task<void> driveWindowSet(ProbeRun run) {
    platform::assertMainThread("WindowSetOrdinalProbe.run");
    ProbeReport report(run.output);
    const std::string tag(windowSetTag);
    const std::string owner(windowSetOwner);
    std::vector<WindowInfo> records{makeDragProbeWindow("ws1", "One", owner),
                                    makeDragProbeWindow("ws2", "Two", owner),
                                    makeDragProbeWindow("ws3", "Three", owner)};
    auto windows = probeWindowsOf(records);
    auto bar =
        co_await makeProbeBarController(windows, probeSpaceOf("probe.space", records), false);
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    driving::setGrouping(*bar, true);
    co_await probePause(*run.executor, 400ms);
    const std::string styleKey(BundledChromeStrategyExtension::multiplicityStyleConfigKey);
    driving::writeSetting(*bar, builtin::chrome, styleKey, "dots");
    co_await refreshProbeBarUnlessDragging(bar);
    std::vector<std::string> identities;
    const auto set = firstWindowSet(*bar, identities);
    if (!set) {
        std::string joined;
        for (const auto& identity : identities) {
            joined += (joined.empty() ? "" : ",") + identity;
        }
        report.failEarly(tag, "no item view carries a window set: " + joined, probeBarStopper(bar));
        co_return;
    }
    WindowSetChecks::Reading reading;
    reading.identity = set->identity;
    reading.stampedSlots = set->slots;
    driving::layOutContent(*bar);
    reading.drawnSlots = drawnSlots(*bar, set->identity).size();
    for (const auto* step : {"ws1", "ws2", "ws3", "ws1"}) {
        windows->frontmostOverride = ItemIdentity{std::string(dragProbeIdentityPrefix) + step};
        driving::markActiveItem(*bar);
        driving::layOutContent(*bar);
        const auto solid = WindowSetChecks::solidOf(drawnSlots(*bar, set->identity));
        reading.solidByStep.push_back(solid.index);
        reading.everyStepSingle = reading.everyStepSingle && solid.single;
    }
    windows->frontmostOverride = ItemIdentity{std::string(dragProbeIdentityPrefix) + "ws3"};
    driving::markActiveItem(*bar);
    reading.finalActiveIndex = activeIndexOf(*bar, set->identity);
    const bool passed = WindowSetChecks::passed(reading);
    const std::string detail = WindowSetChecks::detail(reading);
    report.criterion(tag, passed, detail);
    report.finishStoppingController(tag, passed, detail, probeBarStopper(bar));
}

} // namespace

void runWindowSetOrdinalProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveWindowSet, run).detach();
}

} // namespace vorlane::probes
