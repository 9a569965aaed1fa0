// Sizing under pressure of the bar's render stages.
#include "Vorlane/Render/BarRenderStages.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Render/CompactionUnderPressure.h"
#include "Vorlane/Render/ItemSizeSolver.h"
#include "Vorlane/Render/RenderCoordinator.h"

namespace vorlane {

void BarRenderStages::prepareCompaction(RenderCoordinator& coordinator, double available) {
    CompactionUnderPressure::resetCompactionState(coordinator, *this);
    CompactionUnderPressure::applyItemCap(coordinator, available, foldHostPlanner);
}

BarSizing BarRenderStages::solveBarSizing(RenderCoordinator& coordinator, double available) {
    BarSizing sizing = ItemSizeSolver(coordinator).solveBarSizing(available);
    CompactionUnderPressure::logSizing(coordinator, sizing, available);
    return sizing;
}

void BarRenderStages::applyBarSizing(RenderCoordinator& coordinator, const BarSizing& sizing) {
    ItemSizeSolver(coordinator).applyBarSizing(sizing);
}

double BarRenderStages::mainAxisAvailability(RenderCoordinator& coordinator) {
    platform::assertMainThread("RenderCoordinator.mainAxisAvailability");
    const auto host = coordinator.host();
    if (!host) {
        return 0;
    }
    return BarGeometry::mainAxisAvailability(BarGeometry::physicalEdge(host->edge()),
                                             host->screen(), coordinator.currentChrome().edgeInset);
}

} // namespace vorlane
