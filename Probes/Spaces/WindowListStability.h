// Whether the window server's list of every window on every desktop ever drops a window for a
// moment and lists it again: the answer decides whether the world model may forget a window the
// first time the list misses it, or must wait a few reads. The check builds no bar and drives
// nothing; it only reads the list, fifteen times a second apart (or, in its continuous mode, every
// second until it is stopped, while a person switches desktops by hand). It judges the window
// server, not the bar, so it ends with status 0 whichever way the list behaved.
#pragma once

#include "Platform/Desktop/WindowServer.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view windowListContinuousVariable =
    "VORLANE_PROBE_WINDOWLIST_CONTINUOUS";
inline constexpr int windowListSamples = 15;

using WindowListSample = std::set<std::uint32_t>;

// The numbers of the list's layer-0 windows that fit 32 bits; none when the list could not be
// read, which is no empty sample.
std::optional<WindowListSample>
windowListSample(const std::optional<std::vector<platform::WindowListEntry>>& list);

// Over the readable samples in their order: every id seen; the ids seen, then missed, then seen
// again (a flicker); those missing from the first and present in the last, and the reverse,
// flickers left out.
struct WindowListSummary {
    WindowListSample distinct;
    WindowListSample flicker;
    WindowListSample opened;
    WindowListSample closed;
};
WindowListSummary summarizeWindowListSamples(const std::vector<WindowListSample>& samples);

void runWindowListStabilityProbe(const ProbeRun& run);

} // namespace vorlane::probes
