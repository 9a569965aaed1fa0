// Ties an expansion strategy to the sub-surface it expands into: opens the sub-surface for a
// parent item, asks the strategy for the children, lays them out through the layout manager
// with the user's child placement overrides, appends further children, and closes on dismissal
// signals, holding dismissal back while a drag that began inside is in flight.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/ChildPlacement.h"
#include "Engine/Resolution/LayoutManager.h"
#include "Engine/Resolution/OverrideStore.h"
#include "Engine/Resolution/ResolvedSlot.h"
#include "Engine/Resolution/SectionModel.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Surface/ExpansionStrategy.h"
#include "Engine/Surface/SubSurfaceProvisioning.h"
#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only. open() and expandAppended() wait for the strategy, and other calls may run
// meanwhile: every open and every close starts a new generation, and an answer that comes back
// in an older generation than the one it was asked in is dropped without touching anything.
class SubSurfaceCoordinator final : public std::enable_shared_from_this<SubSurfaceCoordinator> {
public:
    // Closed, no handle, dismissal not suspended.
    static std::shared_ptr<SubSurfaceCoordinator>
    make(std::shared_ptr<LayoutManager> layout, std::shared_ptr<const OverrideStore> overrides,
         std::shared_ptr<SubSurfaceProvisioning> surface);

    bool isOpen() const { return isOpen_; }
    bool isDismissalSuspended() const { return dismissalSuspended_; }
    const std::optional<SubSurfaceHandle>& openHandle() const { return openHandle_; }

    // Closes an open sub-surface, provisions it anew and asks the strategy for the parent's
    // children. With children, the sub-surface is open and their slots come back; when the
    // strategy fails or yields none it is closed and nothing comes back. An open overtaken by
    // a later open or close while it waited answers nothing and leaves the state alone. A null
    // strategy throws std::invalid_argument.
    platform::Task<std::vector<ResolvedSlot>> open(std::shared_ptr<ExpansionStrategy> strategy,
                                                   SourceItem parent, ItemIdentity parentIdentity,
                                                   std::string sourceID, SectionModel sections);
    // Asks the strategy again for the open sub-surface and answers the slots; nothing when it
    // is closed, when the strategy fails or yields none, or when the sub-surface was closed or
    // opened anew while it waited. Changes no state.
    platform::Task<std::vector<ResolvedSlot>>
    expandAppended(std::shared_ptr<ExpansionStrategy> strategy, SourceItem parent,
                   ItemIdentity parentIdentity, std::string sourceID, SectionModel sections);

    // Closes unless closed or suspended.
    void dismissSignalled();
    // The same as dismissSignalled().
    void activationOccurred();
    // While open, a drag that began inside suspends dismissal.
    void dragBegan(bool insideSubSurface);
    // Only while suspended: ends the suspension, and closes when the drop landed outside.
    void dragResolved(bool droppedInsideSubSurface);
    // After the bar rebuilt its views: closes when the pointer left the sub-surface. Answers
    // whether it was open on entry.
    bool resyncPointerAfterRebuild(bool pointerInsideSubSurface);

private:
    SubSurfaceCoordinator(std::shared_ptr<LayoutManager> layout,
                          std::shared_ptr<const OverrideStore> overrides,
                          std::shared_ptr<SubSurfaceProvisioning> surface);

    static platform::Task<std::vector<ResolvedSlot>>
    runOpen(std::shared_ptr<SubSurfaceCoordinator> self,
            std::shared_ptr<ExpansionStrategy> strategy, SourceItem parent,
            ItemIdentity parentIdentity, std::string sourceID, SectionModel sections);
    static platform::Task<std::vector<ResolvedSlot>>
    runAppended(std::shared_ptr<SubSurfaceCoordinator> self,
                std::shared_ptr<ExpansionStrategy> strategy, SourceItem parent,
                ItemIdentity parentIdentity, std::string sourceID, SectionModel sections);

    void close();
    std::vector<ResolvedSlot> slots(const std::vector<ChildPlacement>& children,
                                    const ItemIdentity& parentIdentity, const std::string& sourceID,
                                    const SectionModel& sections);

    std::shared_ptr<LayoutManager> layout_;
    std::shared_ptr<const OverrideStore> overrides_;
    std::shared_ptr<SubSurfaceProvisioning> surface_;
    bool isOpen_ = false;
    std::optional<SubSurfaceHandle> openHandle_;
    bool dismissalSuspended_ = false;
    std::uint64_t generation_ = 0;
};

} // namespace vorlane
