// The launch drop notice probe: four fixture bars launched one after another over a fresh store,
// the stored configuration unchanged, a fixture of it that keeps the two roundness values only in
// their old keys under format version 1, and that file again after the bar saved over it. Only
// the third launch reports dropped settings: exactly two, whose status-menu notices name the bar
// roundness and the item roundness, the same when built again, kept through a save, and gone
// from the launch after it.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view launchDropNoticeVariable = "VORLANE_PROBE_LAUNCH_DROP_NOTICE";
inline constexpr std::string_view launchDropNoticeTag = "LAUNCH-DROP-NOTICE";

// The fixture made from a stored configuration (a package's configuration entry, or the bytes
// as they are): format version 1, the chrome's "cornerRoundness" and "itemCornerRoundness"
// removed and "cornerRadius" 12 and "itemCornerRadius" 6 set, every other value kept; with the
// source's own format version. None when the bytes hold no object with an integer format
// version and a chrome object inside a non-empty configuration.
struct DroppedFixture {
    std::string text;
    std::int64_t sourceFormatVersion = 0;
};
std::optional<DroppedFixture> droppedFixture(std::span<const std::uint8_t> source);

// Whether the notice titles are exactly two, the first naming the bar roundness and the second
// the item roundness.
bool namesBothRoundness(const std::vector<std::string>& titles);

void runLaunchDropNoticeProbe(const ProbeRun& run);

} // namespace vorlane::probes
