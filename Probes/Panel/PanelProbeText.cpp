// The panel checks' number and rectangle texts.
#include "Probes/Panel/PanelProbeText.h"

#include "Platform/Text/NumberText.h"

namespace vorlane::probes {

// Turns readings into text through platform::formatDouble, so a lone value and each of a
// rectangle's four numbers are written alike in the facts lines.
std::string panelPointText(double value) {
    return platform::formatDouble(value);
}

std::string panelRectText(const platform::Rect& rect) {
    return "(" + panelPointText(rect.origin.x) + ", " + panelPointText(rect.origin.y) + ", " +
           panelPointText(rect.size.width) + ", " + panelPointText(rect.size.height) + ")";
}

} // namespace vorlane::probes
