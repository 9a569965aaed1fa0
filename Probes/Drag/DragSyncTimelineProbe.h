// A drag animates its layout changes on the right timeline: held over a user group (a join), at
// least one motion pass runs for the expansion duration; dragged past the last item (a plain
// reorder), the passes run for the standard duration and never for the expansion one. The
// durations are read from the render coordinator's log of motion passes.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <vector>

namespace vorlane::probes {

inline constexpr double syncExpansionDuration = 0.28;
inline constexpr double syncStandardDuration = 0.18;

// Whether the list holds a duration within 0.001 of `value` (a difference of 0.001 does not
// count).
bool holdsDuration(const std::vector<double>& durations, double value);
// The join leg ran an expansion pass; the reorder leg ran a standard one and no expansion.
bool syncTimelinePassed(const std::vector<double>& joinDurations,
                        const std::vector<double>& reorderDurations);
// "[0.18, 0.28]": each number in its shortest decimal form; "[]" when empty.
std::string durationList(const std::vector<double>& durations);

void runDragSyncTimelineProbe(const ProbeRun& run);

} // namespace vorlane::probes
