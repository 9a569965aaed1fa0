// Sizing under pressure of the bar's render stages.
#include "Vorlane/Render/BarRenderStages.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Rendering/ResolvedRenderDirtyGate.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Render/CompactionUnderPressure.h"
#include "Vorlane/Render/ItemSizingStage.h"
#include "Vorlane/Render/RenderCoordinator.h"

namespace vorlane {

// Prepares compaction, solves the bar's sizing and applies it, with the solver carried between the
// last two steps in passSolver_. solveBarSizing puts a new ItemSizingStage there, and
// applyBarSizing moves it out, so a solver serves one application at most. The signature and the
// available length come from the coordinator and static helpers, so neither needs a solver to be
// present.
void BarRenderStages::prepareCompaction(RenderCoordinator& coordinator, double available) {
    CompactionUnderPressure::resetCompactionState(coordinator, *this);
    CompactionUnderPressure::applyItemCap(coordinator, available, foldHostPlanner);
}

BarSizing BarRenderStages::solveBarSizing(RenderCoordinator& coordinator, double available) {
    passSolver_ = std::make_shared<ItemSizingStage>(coordinator);
    // keptSamples_ belongs to these stages and not to the solver, so it is still there when the
    // next solve replaces the solver.
    passSolver_->keepSamplesIn(keptSamples_);
    BarSizing sizing = passSolver_->solveBarSizing(available);
    CompactionUnderPressure::logSizing(coordinator, sizing, available);
    return sizing;
}

void BarRenderStages::applyBarSizing(RenderCoordinator& coordinator, const BarSizing& sizing) {
    // The settled layout applies right after solving; any other caller gets a fresh solver.
    std::shared_ptr<ItemSizingStage> solver = std::move(passSolver_);
    // The move above emptied passSolver_, so a second application without a solve between them
    // arrives here with null and builds its own solver.
    if (!solver || !solver->solves(coordinator)) {
        solver = std::make_shared<ItemSizingStage>(coordinator);
    }
    solver->applyBarSizing(sizing);
}

void BarRenderStages::signSizingInputs(const RenderCoordinator& coordinator,
                                       ResolvedRenderSignature& signature) const {
    signature.compactionSteps = ItemSizingStage::compactionPipeline(coordinator);
    signature.compactionGapMinimum = ItemSizingStage::gapMinimum(coordinator);
    signature.protectedSections = ItemSizingStage::protectedSections(coordinator);
}

double BarRenderStages::mainAxisAvailability(RenderCoordinator& coordinator) {
    platform::assertMainThread("RenderCoordinator.mainAxisAvailability");
    const auto host = coordinator.host();
    if (!host) {
        // Without a host there is no edge or screen to measure, so the answer is zero length.
        return 0;
    }
    return BarGeometry::mainAxisAvailability(BarGeometry::physicalEdge(host->edge()),
                                             host->screen(), coordinator.currentChrome().edgeInset);
}

} // namespace vorlane
