// The bar's compaction arithmetic over a row given in the environment: the scalar the size solve
// settles on, the icon side and the gap there, and whether the row had to condense. A measuring
// tool: one "SIZE:" line, status 0, no verdict, so a caller can hold it against what the live bar
// draws for the same inputs.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view compactionExtentsVariable = "VORLANE_PROBE_COMPACT";
inline constexpr std::string_view compactionExtentsListVariable = "VORLANE_PROBE_COMPACT_EXTENTS";
inline constexpr std::string_view compactionAvailableVariable = "VORLANE_PROBE_COMPACT_EXTENT";
inline constexpr std::string_view compactionIconVariable = "VORLANE_PROBE_COMPACT_ICON";
inline constexpr std::string_view compactionGapVariable = "VORLANE_PROBE_COMPACT_GAP";
inline constexpr std::string_view compactionGapMinimumVariable = "VORLANE_PROBE_COMPACT_GAP_MIN";

struct CompactionInputs {
    // Natural main extents of the row's items, one each.
    std::vector<double> extents{100, 100, 100};
    double availableMain = 150;
    double icon = 44;
    double restingGap = 1.0;
    double minimumGap;

    CompactionInputs();
};

// The extent list: split at every ",", empty pieces dropped, each trimmed of blanks and tabs and
// read as a C number. Absent, empty, or any piece unreadable: the default row. Only commas: a
// row without items.
std::vector<double> parseCompactionExtents(const std::optional<std::string>& value);
CompactionInputs readCompactionInputs(const ProbeLaunch& launch);

// "SIZE:scalar=…>icon=…>gap=…>labels=kept>fit" (or ">condensed").
std::string compactionSizeLine(const CompactionInputs& inputs);

bool compactionExtentsProbeRequested(const ProbeLaunch& launch);
void runCompactionExtentsProbe(const ProbeRun& run);

} // namespace vorlane::probes
