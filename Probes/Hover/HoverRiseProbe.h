// The hover rise probe: item views built in memory, outside any bar, given the lifts the rise
// field gives a row of five items as the pointer moves along it, must move their content alone
// (the content layer translated across the bar by exactly the lift) while their frames and their
// active marks stay where they are; member views given the member rule lift the hovered member
// alone. Six pictures of the states go to the evidence folder. No bar, store or screen is used.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view hoverRiseVariable = "VORLANE_PROBE_HOVER_RISE";
inline constexpr std::string_view hoverRiseDirVariable = "VORLANE_PROBE_HOVER_RISE_DIR";
inline constexpr std::string_view hoverRiseItemSizeVariable = "VORLANE_PROBE_HOVER_RISE_ITEM_SIZE";
inline constexpr std::string_view hoverRiseTag = "HOVER-RISE";

namespace HoverRiseProbe {

inline constexpr double defaultItemSize = 36;
// A larger item than this stages pictures no screen could show; it counts as no number.
inline constexpr double largestItemSize = 1024;
inline constexpr double itemGap = 8;

// The item size the knob asks for: the whole text as a decimal number, else 36. Blanks around it,
// trailing letters, a value that is not finite or one above 1024 give 36; zero and negative
// sizes are taken as they are (they stage a rise of nothing, which fails).
double itemSize(const std::optional<std::string>& text);

// The five items "a" to "e" of side s, 8 points apart along x from 0.
std::vector<platform::Rect> baseRow(double s);
// The three group members "a" to "c", placed like the first three items.
std::vector<platform::Rect> groupRow(double s);
// The sweep's pointer positions along the row: none, a's centre, halfway from b's to c's, c's
// centre, halfway from c's to d's, e's centre.
std::vector<std::optional<double>> sweepCursors(double s);
// The hovered member of each group step: none, 0, 1, 2, 1, none.
std::vector<std::optional<std::size_t>> groupSteps();
// How many different offsets there are, each counted in thousandths of a point (rounded half
// away from zero).
std::size_t distinctOffsets(const std::vector<double>& offsets);
// Every pair, up to the shorter list, within a thousandth of a point.
bool offsetsMatch(const std::vector<double>& read, const std::vector<double>& expected);

// "16.2", "0.0": the shortest text that reads back, with a fractional digit.
std::string numberText(double value);
// "nil" or "Optional(<value>)".
std::string optionalText(const std::optional<double>& value);
// "[0.0, 16.2, 0.0]".
std::string listText(const std::vector<double>& values);

} // namespace HoverRiseProbe

// The probe's entry: stages the six pictures and the two sweeps, prints a line for each, and ends
// the process with "HOVER-RISE PROBE: OK" (0) or ": FAIL" (1). Without its folder variable it
// stages nothing and ends with "HOVER-RISE PROBE: FAIL no VORLANE_PROBE_HOVER_RISE_DIR" (1); a
// folder that is not there (it is never made) or cannot be written still stages every picture,
// each counted as drawn, and the sweeps decide.
void runHoverRiseProbe(const ProbeRun& run);

} // namespace vorlane::probes
