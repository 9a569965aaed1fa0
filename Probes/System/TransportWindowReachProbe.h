// The transport window reach probe: how far the bar's controls of another application reach when
// one media player shows two windows. It starts a fresh Fixture Player on two loops of its own in
// one open request, reads the actions each window's accessibility element offers (a transport
// action of a window's own would be a reach the bar does not use), finds the windows' numbers by
// raising each, finds the player's Playback menu through the application menu switch the item
// menus use, presses its first row and reports what the press did to each window, read from
// pairs of captures half a second apart. The measurement is reported, not judged: only a
// transport action on a window and a press that did not go through fail. The player is ended on
// every path once it started; an instance the probe did not start is never touched.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Desktop/WindowServer.h"
#include "Probes/Kit/ProbeRun.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view transportWindowReachVariable =
    "VORLANE_PROBE_TRANSPORT_WINDOW_REACH";

// The words that name a transport action, matched inside an action's lowercased name.
inline constexpr std::array<std::string_view, 6> transportWords{"play", "pause",    "resume",
                                                                "next", "previous", "transport"};

// Whether any of the action names, lowercased, holds a transport word.
bool namesTransportAction(const std::vector<std::string>& actionNames);

// The number of the first window of the list (front to back) that `pid` owns on the ordinary
// layer (0); none when there is none or its number is missing or does not fit a window number.
std::optional<std::uint32_t> frontOwnWindow(const std::vector<platform::WindowListEntry>& list,
                                            std::int32_t pid);

// Whether a window moved between two captures: both the same size, at least 2 pixels a side and
// holding the bytes that size needs, and their bytes differ. Pictures that cannot be compared
// read as no motion.
bool capturesDiffer(const platform::CapturedImage& first, const platform::CapturedImage& second);

// A reading that may be absent: "true", "false" or "nil".
std::string optionalTruthText(const std::optional<bool>& value);

void runTransportWindowReachProbe(const ProbeRun& run);

} // namespace vorlane::probes
