// Whether the world model, the bar's only source of windows, agrees with the window server: on
// every desktop, on the current one as the bar draws it, through a capture pass that may cull
// phantom cells, and on another desktop through the Space service. The parity check builds no
// bar and drives nothing; it refreshes a model of its own by its own calls and compares it with
// the window list read straight from the window server.
#pragma once

#include "Platform/Desktop/WindowServer.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane::probes {

using WindowIDSet = std::set<std::uint32_t>;

// The windows of the list on layer 0 whose number fits 32 bits unsigned and whose owner fits 32
// bits signed; none when the list could not be read, which is not an empty list.
std::optional<WindowIDSet>
layerZeroWindowIDs(const std::optional<std::vector<platform::WindowListEntry>>& list);

// "[412, 5107]", ascending; "[]" when empty.
std::string windowIDListText(const WindowIDSet& ids);
// "<n> -> [ids]".
std::string countedWindowIDs(const WindowIDSet& ids);
// The owners with the number of windows each holds: ["a": 2, "b": 1]; "[:]" when empty.
std::string ownerCountsText(const std::unordered_map<std::uint32_t, std::string>& owners);

WindowIDSet without(const WindowIDSet& from, const WindowIDSet& taken);

// The windows the bar draws on the current desktop that the window server does not show there:
// those of the desktop that are off the screen (minimized, hidden) are expected, any other is not.
struct ExtraWindows {
    WindowIDSet offScreenMembers;
    WindowIDSet unexpected;
};
ExtraWindows sortExtraWindows(const WindowIDSet& extra, const WindowIDSet& members,
                              const WindowIDSet& onScreen);

// The windows the window server shows that the bar does not draw: an untitled one is left out on
// purpose while captures are granted (the bar cannot tell it apart from a phantom), any other is
// missing.
struct MissingWindows {
    WindowIDSet titleless;
    WindowIDSet missing;
};
MissingWindows sortMissingWindows(const WindowIDSet& absent,
                                  const std::map<std::uint32_t, std::string>& titles,
                                  bool capturesGranted);

void runWorldModelProbe(const ProbeRun& run);

} // namespace vorlane::probes
