// What the render pass keeps of its latest pass, the parts it draws through and the steps a reader
// beyond the render coordination takes with it, as one port: such a reader is handed this, never
// the render coordinator, so that it depends on what a pass leaves and not on how the
// coordinator's stages are wired. The records it lends are read-only; they stay the pass's, and
// change with the next one.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Geometry/Geometry.h"
#include "Strategies/Members/MemberLayout.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderRecords.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlane {

class BarPanelSubstratePort;
class BarSurfaceCompositeReader;
class ChromeCoordinatorPort;
class ChromeRegistry;
class CountingLeafMeasurer;
class ItemExpansions;
class ItemViewSet;
class PlacementState;
class SettleCourier;
class SettledState;
class SizingOutcome;

// Main thread only, like the render coordinator.
class RenderPassParts {
public:
    // Frames by identity, in the item container's coordinates.
    using Frames = std::unordered_map<ItemIdentity, platform::Rect>;

    virtual ~RenderPassParts() = default;

    // ---- What the latest pass left ----
    virtual const ItemViewSet& viewSet() const = 0;
    virtual const std::vector<std::shared_ptr<BoxItemView>>& itemViews() const = 0;
    virtual const std::vector<SourceItem>& itemViewSourceItems() const = 0;
    virtual const ItemExpansions& expansions() const = 0;
    virtual const SizingOutcome& sizingOutcome() const = 0;
    virtual const SettledState& settled() const = 0;
    virtual const PlacementState& placement() const = 0;
    // The active chrome strategy's configuration, else the default one.
    virtual ChromeConfig currentChrome() const = 0;
    virtual BoxItemView::ActiveIndicatorBand activeIndicatorBand() const = 0;
    // The granted plan, else the fold host's, else the declared one.
    virtual std::optional<GroupMemberPlan> memberPlan(const ItemIdentity& identity) const = 0;
    virtual bool isVertical() const = 0;
    // The sections the compaction keeps whole.
    virtual std::set<std::string> compactionKeptSections() const = 0;
    // The member lists of every expanded group, or of the group with that identity.
    virtual std::vector<std::vector<SourceItem>>
    expandedMemberLists(const std::optional<std::string>& groupIdentity) const = 0;
    // The expanded members a member-laid item draws.
    virtual std::vector<SourceItem> drawnMembers(const SourceItem& item) const = 0;

    // ---- What the pass draws through ----
    virtual std::shared_ptr<BarPanelSubstratePort> substratePort() const = 0;
    virtual std::shared_ptr<ChromeRegistry> chromeRegistry() const = 0;
    virtual std::shared_ptr<CountingLeafMeasurer> leafCounter() const = 0;
    virtual std::shared_ptr<ChromeCoordinatorPort> chromePort() const = 0;
    // The reader of the screen under the bar, once an item view needed it.
    virtual const std::shared_ptr<BarSurfaceCompositeReader>& surfaceCompositeReader() const = 0;
    // The flight of a released item.
    virtual SettleCourier& settleCourier() const = 0;

    // ---- Measurements (each may fill the measuring caches) ----
    // The bar's thickness from the boxes the views show.
    virtual double barThickness() = 0;
    // A view's natural extent, as the sizing measures it.
    virtual platform::Size viewExtent(const BoxItemView& view, double itemSize) = 0;
    // The length along the bar its items may use; none without the stages.
    virtual std::optional<double> itemMainAxisAvailability() = 0;

    // ---- Steps of the pass, taken alone ----
    // One render pass over the items, as a refresh ends with.
    virtual void renderItems(std::vector<SourceItem> items) = 0;
    // The top-level item views glide to the frames over `seconds`.
    virtual void glideTopLevelItems(Frames targets, double seconds) = 0;
    // Every shown container's members glide, from the release origins where given.
    virtual std::unordered_set<ItemIdentity> glideMembersFrom(const Frames& releaseOrigins,
                                                              double seconds) = 0;
    // The reader of the screen under the bar starts reading.
    virtual void startSurfaceCompositeReading() = 0;
    // A new view of the item, not in any container; none when the item draws nothing.
    virtual std::shared_ptr<BoxItemView> makeItemView(const SourceItem& item,
                                                      bool withIndicatorBand, bool labelSuppressed,
                                                      std::optional<double> iconSide) = 0;
    // A view of a member drawn outside the bar, shown hovered.
    virtual std::shared_ptr<BoxItemView>
    makeStandaloneItemView(const std::string& identity,
                           const std::optional<std::string>& groupIdentity) = 0;
    // The host's member views brought in line with the arrangements, each build counted.
    virtual std::vector<std::shared_ptr<BoxItemView>>
    reconcileMemberViewsCounting(BoxItemView& host, const std::vector<SourceItem>& members,
                                 const std::vector<MemberArrangement>& arrangements,
                                 int& constructions, double dx, double dy) = 0;
};

} // namespace vorlane
