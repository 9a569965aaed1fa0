// The bar's own render stages: group member plans, sizing under pressure, placement and motion,
// and the active item's mark, each kept in its own file. Until a stage's own code is there it
// answers as the resting stages do.
#pragma once

#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Vorlane/Render/CompactionUnderPressure.h"
#include "Vorlane/Render/GroupMemberPlanner.h"
#include "Vorlane/Render/ItemSizingStage.h"
#include "Vorlane/Render/MemberViews.h"
#include "Vorlane/Render/RenderStages.h"

#include <unordered_set>

namespace vorlane {

class BarRenderStages final : public RenderStages {
public:
    // Group member plans (BarRenderStagesMembers.cpp).
    void invalidateForMemberChanges(RenderCoordinator& coordinator,
                                    const std::vector<SourceItem>& items) override;
    void declareMemberPlan(RenderCoordinator& coordinator, BoxItemView& view,
                           const SourceItem& item) override;
    std::optional<GroupMemberPlan> planMembers(RenderCoordinator& coordinator,
                                               const SourceItem& item,
                                               std::optional<double> availableExtent, double gap,
                                               bool resolvesGap) override;
    void clearMemberPlans(RenderCoordinator& coordinator, BoxItemView& view) override;
    std::optional<ResolvedBox> memberContainerBox(RenderCoordinator& coordinator,
                                                  const SourceItem& item) override;
    // The fold host's plan over the folded items (compaction's item cap calls it).
    std::optional<GroupMemberPlan> planFoldHostMembers(RenderCoordinator& coordinator,
                                                       const std::vector<SourceItem>& folded,
                                                       double available);
    // Undoes the previous pass's fold on a view whose item is a group, keeping its own plans (the
    // compaction reset; clearMemberPlans for a host that is no group).
    void clearFoldHostPlan(RenderCoordinator& coordinator, BoxItemView& view);
    // The empty container with the item's fills, for the fold host to show in place of its item.
    ResolvedBox foldHostContainerBox(RenderCoordinator& coordinator, const SourceItem& item);
    // The member views of every container brought in line with its plan and glided; the members
    // that glided from a release origin (the motion step calls it after the items' own glide).
    std::unordered_set<ItemIdentity> glideMembers(RenderCoordinator& coordinator,
                                                  const FrameMotionPolicy::Frames& releaseOrigins,
                                                  double duration);
    // Member views of the withheld and the flying item hidden, the others shown (after the glide,
    // and while a drag moves over the bar).
    void updateMemberViewVisibility(RenderCoordinator& coordinator);
    // What the sizing kept of the items from earlier passes.
    const KeptSamples& keptSamples() const { return keptSamples_; }
    // The strategies members are laid out with, the standard ones unless replaced.
    MemberLayoutRegistry& memberLayoutRegistry() { return memberPlanner_.registry(); }

    // Window sets and the active item's mark (BarRenderStagesMarks.cpp).
    platform::Task<std::map<std::string, std::vector<SourceItem>>>
    expandWindowSets(RenderCoordinator& coordinator, const std::vector<SourceItem>& items) override;
    void markActiveItem(RenderCoordinator& coordinator) override;
    // Draws the active marks of a group container's members on the container; the active mark
    // calls it with the members in subview order, their flags already set (defined with the
    // member views, BarRenderStagesMembers.cpp).
    void placeMemberActiveMarks(RenderCoordinator& coordinator, BoxItemView& container,
                                const std::vector<std::shared_ptr<BoxItemView>>& members);

    // Sizing under pressure (BarRenderStagesSizing.cpp).
    // Undoes the previous pass's compaction, then folds the items past the cap when it is on.
    void prepareCompaction(RenderCoordinator& coordinator, double available) override;
    // The pressure solve, written to the debug log.
    BarSizing solveBarSizing(RenderCoordinator& coordinator, double available) override;
    void applyBarSizing(RenderCoordinator& coordinator, const BarSizing& sizing) override;
    // The screen's visible length along the bar's edge less twice the edge inset; 0 without a
    // bar controller.
    double mainAxisAvailability(RenderCoordinator& coordinator) override;
    // The compaction steps, the tightest gap and the protected sections.
    void signSizingInputs(const RenderCoordinator& coordinator,
                          ResolvedRenderSignature& signature) const override;
    // Plans the fold host's members for the item cap: the member step's fold-host plan (a test
    // may hand its own). The stages are held by one shared pointer and never copied, so `this`
    // outlives the planner.
    FoldHostPlanner foldHostPlanner =
        [this](RenderCoordinator& coordinator, const std::vector<SourceItem>& folded,
               double available) { return planFoldHostMembers(coordinator, folded, available); };

    // Placement and motion (BarRenderStagesPlacement.cpp).
    double passMotionDuration(RenderCoordinator& coordinator,
                              const std::optional<SettledLayout>& layout) override;
    void placeItemViews(RenderCoordinator& coordinator, const std::optional<SettledLayout>& layout,
                        platform::View& container, double duration) override;

private:
    // What each stage answers until its own code is there.
    RestingRenderStages resting_;

    // Group member plans.
    GroupMemberPlanner memberPlanner_;

    // The solver of the sizing just solved, handed to its application in the same pass so the
    // items lowered for the solve are not lowered again.
    std::shared_ptr<ItemSizingStage> passSolver_;
    // What the sizing measured of the items in earlier passes.
    KeptSamples keptSamples_;
};

} // namespace vorlane
