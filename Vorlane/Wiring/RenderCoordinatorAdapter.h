// The render coordinator as the bar controller drives it, and the bar controller as the render
// coordinator reaches it back. The controller refreshes, flushes, tears down and asks for the
// thickness and the lengths through its own port; the coordinator reads the bar's edge, screen,
// grouping, user group names and compaction steps through its host port, made over the parts the
// controller handed the render maker and the controller itself, all held weakly.
#pragma once

#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/RenderPorts.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class ProgramTowerPort;

// One item of the bar as the last pass drew it, in bar order: its section, its place in that
// section, its id and identity.
struct BarListItem {
    std::string section;
    std::int64_t position = 0;
    std::string id;
    std::string identity;

    bool operator==(const BarListItem&) const = default;
};

// What the render coordinator's host answers from, each held weakly.
struct RenderHostParts {
    std::weak_ptr<const BarShape> shape;
    std::weak_ptr<UserGroupStore> userGroups;
    std::weak_ptr<CompactionStrategyRegistry> compaction;
    std::weak_ptr<RenderBarControl> bar;
};

// Main thread only. Answers the fallbacks of a bar without a host once the controller is gone.
class ControllerRenderHost final : public RenderHostPort {
public:
    explicit ControllerRenderHost(RenderHostParts parts);

    DockEdge edge() const override;
    bool groupedActive() const override;
    ScreenMetrics screen() const override;
    // The name of the first user group whose identity token is the identity's.
    std::optional<std::string> userGroupName(const ItemIdentity& identity) const override;
    // The controller seats the members of the groups the store dissolved at load; nothing once
    // it is gone.
    void settleLoadDissolutions() override;
    // The controller writes the save that waited for the refresh; nothing once it is gone.
    void refreshKeptPlaces() override;
    // The controller's reconciled pipeline and its strategy registry; none once it is gone.
    std::optional<std::vector<CompactionPipelineEntry>> compactionPipeline() const override;
    std::shared_ptr<CompactionStrategyRegistry> compactionRegistry() const override;

private:
    RenderHostParts parts_;
};

// Main thread only. Made through std::make_shared: a refresh holds it until it ends.
class RenderCoordinatorAdapter final
    : public RenderCoordinating,
      public std::enable_shared_from_this<RenderCoordinatorAdapter> {
public:
    // `parts` are those the render maker was handed: its host answers from them. `towers` is the
    // coordinator's tower port, linked to the tower coordinator with the rest (may be null).
    RenderCoordinatorAdapter(std::shared_ptr<RenderCoordinator> coordinator,
                             const RenderParts& parts,
                             std::shared_ptr<ProgramTowerPort> towers = nullptr);

    // Hands the coordinator a host over the controller and the parts, and links its tower port.
    void link(const RenderCoordinatorLinks& links) override;
    // The coordinator's refresh; one that ran writes the bar's items into the debug log, their
    // count first, then one line per item.
    platform::Task<bool> refresh() override;
    void refreshFromSpaceChange() override;
    void refreshPendingWork() override;
    // The active mark is the render stages' to place.
    void markActiveItem() override;
    void flushDisplay() override;
    void teardown() override;
    double currentThickness() override;
    std::optional<double> settledContentExtent() const override;
    double outsideDropGrowth() const override;
    // The visible frame's length along the host's edge less the chrome's edge inset at both ends;
    // a content-hugging bar is no longer than its last settled content. 0 without a host.
    double currentMainAxisLength() const override;
    std::vector<std::vector<SourceItem>>
    candidateMemberLists(const std::optional<ItemIdentity>& container) const override;
    // The curve's peak under the rise hover effect; none under any other effect.
    std::optional<double> hoverRisePeakLift() const override;
    std::optional<platform::Point> hoverFieldCursor() const override;
    void setHoverFieldCursor(std::optional<platform::Point> cursor) override;
    // The placement step from the last settled layout, in the content container while it lives.
    bool placeItemViewsAgain(double animationDuration) override;
    void relayoutActiveIndicators() override { coordinator_->relayoutActiveIndicators(); }
    void invalidateRenderGate() override { coordinator_->invalidateRenderGate(); }
    std::vector<BarItemPlace> itemViewPlaces() const override;
    // The current source items lowered afresh and measured as the thickness measures them.
    double reserveThickness() override;

    // The bar's items as the last pass drew them.
    std::vector<BarListItem> items() const;
    // The coordinator behind the port, for the maker that files it.
    const std::shared_ptr<RenderCoordinator>& coordinator() const { return coordinator_; }

private:
    static platform::Task<bool> run(std::shared_ptr<RenderCoordinatorAdapter> self);

    std::shared_ptr<RenderCoordinator> coordinator_; // never null
    RenderHostParts hostParts_;
    // The coordinator holds its host weakly: the host lives here.
    std::shared_ptr<ControllerRenderHost> host_;
    std::shared_ptr<ProgramTowerPort> towers_;
};

} // namespace vorlane
