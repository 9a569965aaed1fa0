// Sizing under pressure of the bar's render stages.
#include "Vorlane/Render/BarRenderStages.h"

#include "Engine/Rendering/ResolvedBox.h"

namespace vorlane {

void BarRenderStages::prepareCompaction(RenderCoordinator& coordinator, double available) {
    resting_.prepareCompaction(coordinator, available);
}

BarSizing BarRenderStages::solveBarSizing(RenderCoordinator& coordinator, double available) {
    return resting_.solveBarSizing(coordinator, available);
}

void BarRenderStages::applyBarSizing(RenderCoordinator& coordinator, const BarSizing& sizing) {
    resting_.applyBarSizing(coordinator, sizing);
}

double BarRenderStages::mainAxisAvailability(RenderCoordinator& coordinator) {
    return resting_.mainAxisAvailability(coordinator);
}

} // namespace vorlane
