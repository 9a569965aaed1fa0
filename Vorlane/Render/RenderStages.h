// The steps of a render pass that the sizing, placement, group member and active mark code fill:
// the pass calls them at fixed points, and the coordinator is handed one implementation. The
// resting stages below are the bar's until that code is there: every item at its resting size
// in one line, no member plans, no window sets, no active mark.
#pragma once

#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/View.h"
#include "Vorlane/Render/RenderRecords.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BoxItemView;
class RenderCoordinator;
struct ResolvedBox;
struct ResolvedRenderSignature;

class RenderStages {
public:
    virtual ~RenderStages() = default;

    // Group member plans.
    // May replace the coordinator's dirty gate with a fresh one when a member-laid group has no
    // stored plan or its members changed.
    virtual void invalidateForMemberChanges(RenderCoordinator& coordinator,
                                            const std::vector<SourceItem>& items) = 0;
    virtual void declareMemberPlan(RenderCoordinator& coordinator, BoxItemView& view,
                                   const SourceItem& item) = 0;
    virtual std::optional<GroupMemberPlan> planMembers(RenderCoordinator& coordinator,
                                                       const SourceItem& item,
                                                       std::optional<double> availableExtent,
                                                       double gap, bool resolvesGap) = 0;
    virtual void clearMemberPlans(RenderCoordinator& coordinator, BoxItemView& view) = 0;
    // The container box of a member-laid group with members; none for any other item.
    virtual std::optional<ResolvedBox> memberContainerBox(RenderCoordinator& coordinator,
                                                          const SourceItem& item) = 0;

    // The windows of the items that stand for several windows, by item id. The items are read
    // during the call: what the fetch needs of them is copied before it returns, so a refresh
    // hands its list over without a copy of every item.
    virtual platform::Task<std::map<std::string, std::vector<SourceItem>>>
    expandWindowSets(RenderCoordinator& coordinator, const std::vector<SourceItem>& items) = 0;

    // Sizing under pressure.
    virtual void prepareCompaction(RenderCoordinator& coordinator, double available) = 0;
    virtual BarSizing solveBarSizing(RenderCoordinator& coordinator, double available) = 0;
    virtual void applyBarSizing(RenderCoordinator& coordinator, const BarSizing& sizing) = 0;
    // The length along the bar its items may use.
    virtual double mainAxisAvailability(RenderCoordinator& coordinator) = 0;

    // Placement and motion.
    virtual double passMotionDuration(RenderCoordinator& coordinator,
                                      const std::optional<SettledLayout>& layout) = 0;
    virtual void placeItemViews(RenderCoordinator& coordinator,
                                const std::optional<SettledLayout>& layout,
                                platform::View& container, double duration) = 0;

    // The active item's mark.
    virtual void markActiveItem(RenderCoordinator& coordinator) = 0;

    // Adds to the pass's signature what the sizing reads besides the items, so changing it makes
    // the next pass dirty; the resting sizing reads nothing more.
    virtual void signSizingInputs(const RenderCoordinator&, ResolvedRenderSignature&) const {}
};

class RestingRenderStages final : public RenderStages {
public:
    // No plans: clears whatever plans and footprints the view and the tables hold for it.
    void invalidateForMemberChanges(RenderCoordinator&, const std::vector<SourceItem>&) override {}
    void declareMemberPlan(RenderCoordinator& coordinator, BoxItemView& view,
                           const SourceItem& item) override;
    std::optional<GroupMemberPlan> planMembers(RenderCoordinator&, const SourceItem&,
                                               std::optional<double>, double, bool) override {
        return std::nullopt;
    }
    void clearMemberPlans(RenderCoordinator& coordinator, BoxItemView& view) override;
    std::optional<ResolvedBox> memberContainerBox(RenderCoordinator&, const SourceItem&) override;

    platform::Task<std::map<std::string, std::vector<SourceItem>>>
    expandWindowSets(RenderCoordinator&, const std::vector<SourceItem>&) override;

    void prepareCompaction(RenderCoordinator&, double) override {}
    // Every item at the chrome's item size rounded down, gaps of that side × 2/9 × the gap
    // modifier, labels kept: the sizing the bar takes when no pressure solve is made.
    BarSizing solveBarSizing(RenderCoordinator& coordinator, double available) override;
    // The views take the sizing's scalar; the icon side is remembered and overlap noted.
    void applyBarSizing(RenderCoordinator& coordinator, const BarSizing& sizing) override;
    // The screen's visible length along the bar's edge less twice the edge inset; 0 without a
    // bar controller.
    double mainAxisAvailability(RenderCoordinator& coordinator) override;

    // 0.28 s when a container's shown size or the bar's span changes by more than half a point,
    // else 0.18 s.
    double passMotionDuration(RenderCoordinator& coordinator,
                              const std::optional<SettledLayout>& layout) override;
    // Every view of the layout in one line along the bar with the layout's gaps and the chrome's
    // end pads, aligned by the flex layout's justification and centred across the bar's
    // thickness; frames are set at once.
    void placeItemViews(RenderCoordinator& coordinator, const std::optional<SettledLayout>& layout,
                        platform::View& container, double duration) override;

    void markActiveItem(RenderCoordinator&) override {}
};

} // namespace vorlane
