// The chrome's corner settings as a panel corner shape.
#include "Engine/Geometry/ChromeCornerShape.h"

namespace vorlane {

PanelCornerShape panelCornerShape(const ChromeConfig& config, double thickness, PhysicalEdge edge) {
    return PanelCornerShape{config.panelCornerRadius(thickness),
                            resolved(config.panelRoundedCorners, edge), config.panelCornerCurve};
}

} // namespace vorlane
