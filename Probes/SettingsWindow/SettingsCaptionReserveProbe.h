// The caption reserve check: every settings pane of the inert fixture bar drawn in turn, and each
// row caption's reserved height weighed against its text: no whole blank line below its last
// inked row, and no less than its lines need at the width it ends up with.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::probes::CaptionReserveChecks {

struct CaptionReading {
    std::string pane;
    std::string text;
    double reserved = 0;
    double lineHeight = 0;
    std::optional<std::pair<double, double>> ink;
    std::int64_t linesAtSettledWidth = 0;
};

// (reserved − the ink's end) ÷ the line height, rounded down; 0 without ink or a line height.
std::int64_t blankLines(const CaptionReading& reading);
// Inked, with a line height, and a whole blank line or more below the ink.
bool overReserved(const CaptionReading& reading);
// Reserved + 0.5 below the height its lines need at its width.
bool clipped(const CaptionReading& reading);

struct Report {
    // The finding lines in order: over-reserved, clipped, then unmeasured, each sorted by pane.
    std::vector<std::string> findings;
    std::string summary;
    std::size_t overReservedCount = 0;
    std::size_t clippedCount = 0;
    std::size_t unmeasuredCount = 0;
};
// The finding and summary lines of the readings over `panes` destinations.
Report report(const std::vector<CaptionReading>& readings, std::size_t panes);

} // namespace vorlane::probes::CaptionReserveChecks

namespace vorlane::probes {

// The probe's entry; the run ends the process.
void runSettingsCaptionReserveProbe(const ProbeRun& run);

} // namespace vorlane::probes
