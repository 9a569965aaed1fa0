// What the overlap checks over a fixture bar of window stand-ins share: the bar with the window
// service it was built over (so a check can grow the roster while the bar runs), and the points
// of an item a pointer reaches along the bar's own main axis.
#pragma once

#include "Engine/Configuration/SettingsValue.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {

// How far inside its trailing edge an item is pointed at.
inline constexpr double overlapTrailingInset = 2.0;

// The windows "<prefix><i>" titled "<titlePrefix><i>" for i from `first` on, `count` of them,
// each owned by an application of its own.
std::vector<WindowInfo> overlapFixtureWindows(const std::string& prefix,
                                              const std::string& titlePrefix, int count,
                                              int first = 0);

struct OverlapFixture {
    std::shared_ptr<BarController> bar;
    std::shared_ptr<DragProbeWindowService> windows;
    // The identities of the windows the bar was built over.
    std::set<std::string> windowSet;
};

// The started fixture bar over `count` such windows, every one on the current Space; a null bar
// when none could be built.
platform::Task<OverlapFixture> makeOverlapFixture(std::string prefix, std::string titlePrefix,
                                                  int count);

// A chrome setting written as the settings window writes it, awaited, then the chrome loaded
// again and applied and one render pass run (unless a drag is in flight).
platform::Task<void> writeChromeSettingValue(std::shared_ptr<BarController> bar, std::string key,
                                             SettingsValue value);

// The point just inside a screen frame's trailing edge along the bar's main axis, halfway
// across it.
platform::Point trailingPointOf(const BarController& bar, const platform::Rect& screenFrame);
// The frame's length along the bar's main axis.
double mainLengthOf(const BarController& bar, const platform::Rect& frame);

// The screen point lands inside the item container's bounds once brought into it the way a
// pointer move brings it; false without the container or the panel.
bool reachableOnBar(const BarController& bar, platform::Point screen);

// From the last top-level item view to the first: the first one of the window set that stands
// on the screen and whose trailing point is reachable.
std::optional<inspection::HoverItemReading>
lastReachableWindowItem(const BarController& bar, const std::set<std::string>& windowSet);

// A started fixture bar over `count` windows titled "Window <i>" whose overlap engaged within a
// second, and the last window item a pointer reaches on it; without a target, why there is
// none (a null bar when none could be built).
struct EngagedOverlap {
    OverlapFixture fixture;
    std::optional<inspection::HoverItemReading> target;
    std::string failure;
};
platform::Task<EngagedOverlap> engagedOverlap(std::string prefix, int count,
                                              platform::Executor* executor);

// The identities of the items hovered now, in view order.
std::vector<std::string> hoveredIdentities(const BarController& bar);

} // namespace vorlane::probes
