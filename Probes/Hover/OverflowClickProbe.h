// A click in a bar far past full: 300 windows on a full-axis bar drive the overlap compaction to
// its terminal step (items narrower than half the item size along the bar); a press and release
// at the centre of the middle item, handed to the bar as its click monitor hands them, must raise
// exactly that item's window.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view overflowClickVariable = "VORLANE_PROBE_OVERFLOW_CLICK";
inline constexpr std::string_view overflowClickTag = "OVERFLOW-CLICK-1";

namespace OverflowClickProbe {

// The terminal step engaged: the first item is strictly shorter along the bar than half the item
// size, at least two items are drawn, and the first one stands in a window.
bool terminalEngaged(double firstMain, double itemSize, std::size_t rendered, bool window);
// The click raised exactly the clicked item's window, once.
bool raisedExactly(const std::vector<std::string>& raised, const std::string& clicked);

} // namespace OverflowClickProbe

void runOverflowClickProbe(const ProbeRun& run);

} // namespace vorlane::probes
