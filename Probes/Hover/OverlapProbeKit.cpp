// The overlap checks' fixture bar and points.
#include "Probes/Hover/OverlapProbeKit.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/Identity.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/SettingsWriting.h"

namespace vorlane::probes {

// Builds the fixture bars the overlap probes run on and finds points on them that a pointer can
// reach. makeOverlapFixture makes the windows, their space and the bar; engagedOverlap adds a
// pause, confirms that the overlap is active and picks a target through lastReachableWindowItem.
// That search tests the same trailingPointOf position the probes later point at, so a target it
// returns was reachable at the point used.
std::vector<WindowInfo> overlapFixtureWindows(const std::string& prefix,
                                              const std::string& titlePrefix, int count,
                                              int first) {
    std::vector<WindowInfo> windows;
    for (int index = first; index < first + count; ++index) {
        windows.push_back(makeDragProbeWindow(prefix + std::to_string(index),
                                              titlePrefix + std::to_string(index)));
    }
    return windows;
}

platform::Task<OverlapFixture> makeOverlapFixture(std::string prefix, std::string titlePrefix,
                                                  int count) {
    platform::assertMainThread("OverlapProbeKit.makeOverlapFixture");
    auto windows = overlapFixtureWindows(prefix, titlePrefix, count);
    OverlapFixture fixture;
    for (const auto& window : windows) {
        // The identity tokens are kept so that window items can later be told from other items on
        // the bar.
        fixture.windowSet.insert(window.identity.token);
    }
    fixture.windows = probeWindowsOf(windows);
    auto spaces = probeSpaceOf("probe.space", windows);
    // The bar is given the same windows object the fixture keeps, which lets a probe extend the
    // roster after the bar is built. The bar can come back null, and callers check for that.
    fixture.bar = co_await makeProbeBarController(fixture.windows, spaces, false);
    co_return fixture;
}

platform::Task<void> writeChromeSettingValue(std::shared_ptr<BarController> bar, std::string key,
                                             SettingsValue value) {
    platform::assertMainThread("OverlapProbeKit.writeChromeSettingValue");
    std::string owner = std::string(Identity::extensionNamespace) + ".chrome";
    co_await driving::writeSettingValueAsWindow(*bar, std::move(owner), std::move(key),
                                                std::move(value));
    // The refresh follows the write so that a caller reading the bar afterwards sees it after a
    // pass with the new value, unless a drag held that pass back.
    co_await refreshProbeBarUnlessDragging(bar);
}

platform::Point trailingPointOf(const BarController& bar, const platform::Rect& screenFrame) {
    // The point lies the inset short of the trailing edge: an item from 100 to 140 is pointed at
    // 140 minus the inset. Across the bar it takes the middle, so the coordinates swap roles on a
    // vertical bar.
    const double trailing = inspection::mainAxisMin(bar, screenFrame) +
                            inspection::mainAxisLength(bar, screenFrame) - overlapTrailingInset;
    return inspection::isVertical(bar) ? platform::Point{screenFrame.midX(), trailing}
                                       : platform::Point{trailing, screenFrame.midY()};
}

double mainLengthOf(const BarController& bar, const platform::Rect& frame) {
    return inspection::mainAxisLength(bar, frame);
}

bool reachableOnBar(const BarController& bar, platform::Point screen) {
    // The screen point is converted first because the bounds are in the container's own
    // coordinates. If either reading is missing, the point counts as unreachable.
    const auto point = inspection::itemContainerPointOfScreenPoint(bar, screen);
    const auto bounds = inspection::contentContainerBounds(bar);
    return point && bounds && bounds->contains(*point);
}

std::optional<inspection::HoverItemReading>
lastReachableWindowItem(const BarController& bar, const std::set<std::string>& windowSet) {
    const auto items = inspection::hoverItems(bar);
    // Walks from the back so that the first match is the last such item in the list. The frame is
    // tested before it is dereferenced, and callers rely on the returned item having one.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (windowSet.contains(it->identity) && it->screenFrame &&
            reachableOnBar(bar, trailingPointOf(bar, *it->screenFrame))) {
            return *it;
        }
    }
    return std::nullopt;
}

std::vector<std::string> hoveredIdentities(const BarController& bar) {
    std::vector<std::string> hovered;
    for (const auto& item : inspection::hoverItems(bar)) {
        if (item.hovered) {
            hovered.push_back(item.identity);
        }
    }
    return hovered;
}

// Callers must check the bar first, then the target: with no bar neither a target nor a failure
// text is set here, and with a bar but no target the failure text says why. The executor must not
// be null once a bar exists.
platform::Task<EngagedOverlap> engagedOverlap(std::string prefix, int count,
                                              platform::Executor* executor) {
    EngagedOverlap engaged;
    engaged.fixture = co_await makeOverlapFixture(std::move(prefix), "Window ", count);
    const auto bar = engaged.fixture.bar;
    if (!bar) {
        co_return engaged;
    }
    // The overlap state is read only after this pause, which gives the new bar a second to lay
    // itself out; reading at once could report an overlap that has yet to engage.
    co_await probePause(*executor, std::chrono::seconds(1));
    if (!inspection::barOverlapActive(*bar)) {
        engaged.failure = "overlap never engaged at items=" + std::to_string(count);
        co_return engaged;
    }
    engaged.target = lastReachableWindowItem(*bar, engaged.fixture.windowSet);
    if (!engaged.target) {
        engaged.failure = "no window view resolved a reachable trailing point";
    }
    co_return engaged;
}

} // namespace vorlane::probes
