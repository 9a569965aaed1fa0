// What the hover checks over a fixture bar share: a bar of window stand-ins, each its own item,
// the chrome's hover settings written as the settings window writes them, and the readings of a
// hovered item's lift.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// How long a glide is watched after it starts, and how long each look waits for the next.
inline constexpr auto hoverMotionWindow = std::chrono::milliseconds(280);
inline constexpr auto hoverMotionSlice = std::chrono::milliseconds(20);

// A point far from every bar: an overlap hover there clears every hover.
inline constexpr platform::Point hoverOffBarPoint{-100000, -100000};

// The started fixture bar over `count` windows named `prefix` and the index ("hr0", "hr1", ...),
// titled `titlePrefix` and the index, each owned by an application of its own; null when none
// could be built.
platform::Task<std::shared_ptr<BarController>>
makeHoverFixtureBar(std::string prefix, std::string titlePrefix, int count);

// The chrome's setting written as text, awaited, then the chrome loaded again and applied and
// one render pass run (unless a drag is in flight).
platform::Task<void> writeChromeHoverSetting(std::shared_ptr<BarController> bar, std::string key,
                                             std::string value);

// How far an item's content stands off its rest place: |x| + |y| of its translation; 0 without one.
double hoverLiftOf(const inspection::HoverItemReading& item);

// The top-level item view showing the identity, read afresh.
std::optional<inspection::HoverItemReading> hoverItem(const BarController& bar,
                                                      const std::string& identity);

platform::Point rectCentre(const platform::Rect& rect);

// The fixture bar stopped, the stores restored, then "OK <tag> <detail>" (0) or "FAIL ..." (1).
void finishHoverProbe(ProbeReport& report, const ProbeOutput& output, std::string_view tag,
                      bool passed, std::string_view detail,
                      const std::shared_ptr<BarController>& bar);

// "12.34": two decimals.
std::string liftText(double value);

} // namespace vorlane::probes
