// Drags over the bar as its drop target sees them: the entered drag seeded, the zone under the
// pointer with its direction of travel, the claim of an item's core, the grouping dwell, the next
// draft of a bar-item drag or the gap preview of any other, and the operation answered; the
// engaged group container followed with its deadband and the live application of a draft; the
// pointer leaving the bar (the draft put back, a bar item on an excursion); and the tasks that
// measure the bar again once the pass that drew the draft has run. The release goes to the drop
// commit and the end of the drag to the drag end.
#pragma once

#include "Hosting/Verbs/ApplicationFileDrop.h"
#include "Platform/Scheduling/Task.h"
#include "Vorlane/Input/DragEnd.h"
#include "Vorlane/Input/DragGeometry.h"
#include "Vorlane/Input/DropCommit.h"
#include "Vorlane/Input/DropMarks.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlane::input {

class BarDragDestinationView;

// The planted fault of a user group whose capture spreads over the gaps beside it.
inline constexpr std::string_view groupAbsorbsAdjacentGapFault = "group-absorbs-adjacent-gap";
// The planted fault of a gap funnel measured again at the pointer on the bar as drawn after every
// step, not kept from the geometry the drag seeded.
inline constexpr std::string_view gapFunnelFromLiveGeometryFault = "gap-funnel-from-live-geometry";

// Main thread only.
class DragDestination {
public:
    static constexpr std::string_view userGroupPrefix = "group:usergroup:";
    static constexpr double travelThreshold = 1.0;
    static constexpr double containerStepThreshold = 1.0;

    DragDestination(RouterContext& context, const ItemHitTesting& hits, DragGeometry& geometry,
                    DropMarks& marks, DragEnd& end, DropCommit& commit)
        : context_(context), hits_(hits), geometry_(geometry), marks_(marks), dragEnd_(end),
          dropCommit_(commit) {}

    // Installs the five handlers of the bar's drop target, each holding this part weakly.
    void installDragDestinationHandlers(BarDragDestinationView& view);
    unsigned handleDragEntered(const DragUpdate& update);
    unsigned handleDragUpdated(const DragUpdate& update);
    void handleDragExited();
    DragZone dragZone(double point);

private:
    bool beginsExcursion(const DragMachine::Session& session) const;
    // True when the container step took the update (the handler answers Copy).
    bool advanceEngagedContainer(DragMachine::Session& session, double point,
                                 const DragUpdate& update);
    bool applyDraftTransition(const DragDraft& next, DragMachine::Session session);
    // The application under the pointer marked for the files dragged, and the mark it took.
    ApplicationFileDrop::Mark markFileDropTarget(const DragUpdate& update);
    // The item a dragged bar item may group with in the zone, which turns to a gap when there is
    // none (or nothing of the bar is dragged).
    std::optional<ItemIdentity> groupingCandidate(const DragMachine::Session& session,
                                                  DragZone& zone) const;
    // True when the dwell engaged a target other than the one before.
    bool advanceGroupingDwell(DragMachine::Session& session,
                              const std::optional<ItemIdentity>& candidate);
    // The next draft of a bar-item drag applied, and the operation answered; nothing when the
    // draft stays as it is, and the gap preview answers.
    std::optional<unsigned> stepDraft(const DragMachine::Session& session, const DragZone& zone,
                                      double p, bool targetChanged,
                                      ApplicationFileDrop::Mark fileMark);
    void refunnelOverDrawnBar(const DragMachine::Session& session, double p);
    // The group just engaged followed as the container the dragged item now steps in.
    void engageTargetContainer(const DragDraft& next, const DragMachine::Session& session,
                               double p);
    unsigned previewGap(DragMachine::Session& session, double p, const DragUpdate& update,
                        ApplicationFileDrop::Mark fileMark);
    std::optional<std::vector<SplitRun::Region>>
    engagedContainerRegions(const ItemIdentity& target, const ItemIdentity& dragged) const;
    void refreshAfterDraftRevert(std::optional<DragUpdate> update);
    void startFollowUp(bool reseed);

    // One render pass run without holding the router across it; the part, if the router is still
    // there.
    static platform::Task<std::shared_ptr<DragDestination>>
    afterPass(std::weak_ptr<DragDestination> destination);
    static platform::Task<void> followUpAfterPass(std::weak_ptr<DragDestination> destination,
                                                  bool reseed);
    static platform::Task<void> reseedAfterRevert(std::weak_ptr<DragDestination> destination,
                                                  bool reseed, std::optional<DragUpdate> update);
    static platform::Task<void>
    captureExcursionAfterPass(std::weak_ptr<DragDestination> destination);

    RouterContext& context_;
    const ItemHitTesting& hits_;
    DragGeometry& geometry_;
    DropMarks& marks_;
    DragEnd& dragEnd_;
    DropCommit& dropCommit_;
};

} // namespace vorlane::input
