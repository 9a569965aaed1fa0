// An item that stands for several windows carries a window-set ordinal: how many slots the bar
// stamped on its view and which of them is active. The bar must draw as many slots as it
// stamped, mark exactly one of them solid, move that mark with the focus, and keep the slots in
// their order while the focus moves (no re-sorting by recency). The check groups three windows of
// one application on a fixture bar, draws the slots as dots, and moves the focus from window to
// window through the window service. One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view windowSetTag = "ORDINAL-1";
inline constexpr std::string_view windowSetOwner = "app.vorlane.probe.windowset";

namespace WindowSetChecks {

// The slots as drawn: each shown slot's leading edge and whether it is solid.
struct DrawnSlot {
    double minX = 0;
    bool solid = false;
};

// The index, left to right, of the one solid slot; -1 when none is; `single` says whether it was
// the only one.
struct SolidReading {
    int index = -1;
    bool single = false;
};
SolidReading solidOf(std::vector<DrawnSlot> slots);

struct Reading {
    std::string identity;
    std::int64_t stampedSlots = 0;
    std::size_t drawnSlots = 0;
    std::vector<int> solidByStep;
    bool everyStepSingle = true;
    std::optional<std::int64_t> finalActiveIndex;
};

// Three slots stamped and drawn, one solid slot per step at [0, 1, 2, 0], the active index 2
// after the focus went to the third window.
bool passed(const Reading& reading);
// "stamped slots=<n> on <identity>; drawn places=<n>; solidByStep=[...] expected=[0, 1, 2, 0];
// orderStableUnderFocus activeIndex=<Optional(i)|nil>".
std::string detail(const Reading& reading);

} // namespace WindowSetChecks

void runWindowSetOrdinalProbe(const ProbeRun& run);

} // namespace vorlane::probes
