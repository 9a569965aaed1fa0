// The scenarios of the section boundary mark probe: a row of two item frames, their sections,
// the boundary style handed to the renderer, and whether a mark is expected between them. A
// mark is expected only where neighbouring frames belong to different sections and the style
// draws lines.
#pragma once

#include "Engine/Geometry/IndicatorStyles.h"

#include <string>
#include <vector>

namespace vorlane::probes {

struct SectionBoundaryScenario {
    std::string name;
    // The section of each item frame, in frame order.
    std::vector<std::string> sections;
    SectionBoundaryStyle style = SectionBoundaryStyle::line;
    bool expectVisible = false;

    bool operator==(const SectionBoundaryScenario&) const = default;
};

// "on", "off" and "intermingled", in that order; built once on first use (safe against
// concurrent first use), never changed after.
const std::vector<SectionBoundaryScenario>& sectionBoundaryScenarios();

} // namespace vorlane::probes
