// Whether the mark between two items of different sections shows exactly when the style draws
// lines and the sections differ, and whether, once the item frames are aligned to whole points as
// placement aligns them, the mark sits on the centre of the aligned gap rather than the unaligned
// one. Drawn without a bar into plain off-screen views; one synchronous pass that ends the
// process, with an optional picture of each fixture.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view boundaryVariable = "VORLANE_PROBE_BOUNDARY";
inline constexpr std::string_view boundaryDirVariable = "VORLANE_PROBE_BOUNDARY_DIR";

struct SectionBoundaryPart {
    bool passed = true;
    std::vector<std::string> lines;
};

// The "on", "off" and "intermingled" scenarios, each with its picture when `folder` is given.
SectionBoundaryPart runBoundaryVisibilityCheck(const std::optional<std::filesystem::path>& folder);

// The alignment scenarios "min", "mid" and "max" (thickness 1, 4 and 8), each with its picture
// when `folder` is given.
SectionBoundaryPart runBoundaryAlignCheck(const std::optional<std::filesystem::path>& folder);

// The probe's entry: both parts, their lines, the verdict line and the end of the process.
void runSectionBoundaryMarkProbe(const ProbeRun& run);

} // namespace vorlane::probes
