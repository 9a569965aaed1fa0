// The item menu never surfaces a row only the desktop's own launcher menu carries: for each
// fixture application running, the bar builds the application entries of an item menu as it does
// for a right click, and no entry at any depth may bear the application's launcher-only title
// (a desktop action its menu bar lacks). An application not running, or whose menu bar yields no
// entry, is unmeasured; with nothing measured the probe ends UNMEASURED.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/MenuReadings.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

namespace DockOnlyRowSurface {

struct Fixture {
    std::string displayName;
    std::string bundleID;
    std::string dockOnlyTitle;
};

// The two fixtures, in the order they are measured.
const std::vector<Fixture>& fixtures();

// The display name in lower case, each blank a "-", then "-dock-only-row-absent".
std::string criterionName(std::string_view displayName);

// Every entry's title at every depth, depth first: an entry's own title, then its submenu's
// (the same walk); separators give their empty titles.
std::vector<std::string>
menuTitlesAtEveryDepth(const std::vector<inspection::MenuRowReading>& rows);

enum class RowReading { unmeasured, held, failed };
// No title: the menu bar gave nothing to judge. Otherwise the row fails when a title equals the
// launcher-only title whole (a longer title containing it does not).
RowReading judge(const std::vector<std::string>& titles, std::string_view dockOnlyTitle);

} // namespace DockOnlyRowSurface

// The probe's entry: starts the run on the main executor; the run ends the process.
void runDockOnlyRowSurfaceProbe(const ProbeRun& run);

} // namespace vorlane::probes
