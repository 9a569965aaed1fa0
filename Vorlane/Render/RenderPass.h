// One render pass: brings the item views in line with a freshly resolved item list. A signature
// of everything that decides the look tells first whether anything changed; when nothing did,
// no view is touched. Otherwise each item gets its view (reused by identity while the
// construction key holds), the views are installed, and the tail sizes, chromes, places and
// marks them.
#pragma once

#include "Engine/Rendering/ResolvedRenderDirtyGate.h"
#include "Engine/Resolution/SourceItem.h"
#include "Vorlane/Render/LoweredItemCache.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane {

class BoxItemView;
class ItemViewSet;
class RenderCoordinator;
struct ChromeConfig;

namespace platform {
class View;
}

// The planted fault of the gate: every pass counts as dirty and measures its leaves afresh.
inline constexpr std::string_view gateAlwaysRemeasuresFault = "render-gate-always-remeasures";

class RenderPass final {
public:
    RenderPass() = delete;

    // Synchronous; never suspends. The items drawn are kept with their views.
    static void run(RenderCoordinator& coordinator, std::vector<SourceItem> items);

    // One entry per item with state traits: its id, ":" and its state keys sorted and joined
    // with ","; the list sorted.
    static std::vector<std::string> signifiedFingerprint(const std::vector<SourceItem>& items);

    // The signature of the chrome, the measurer's font and scale, the axis and the look settings
    // read now. The items' boxes and identities are left out of it: the pass compares those
    // with the last pass's itself, an unchanged item by the shared box it was lowered to, so a
    // pass where one item changed neither copies nor compares the look of every other one.
    static ResolvedRenderSignature signature(const RenderCoordinator& coordinator);

private:
    // The items lowered to their boxes, index for index (none for an item that draws nothing),
    // and the boxes drawn with their items' identities (read in place), in bar order.
    struct Lowered {
        std::vector<LoweredItemCache::Box> byItem;
        std::vector<LoweredItemCache::Box> boxes;
        std::vector<const ItemIdentity*> identities;
    };
    // What the views step made: the views in bar order (reused or new), the boxes of the kept
    // items, the reused views, and how many items are kept (gathered at the front).
    struct Built;
    using ReuseTable = std::unordered_map<std::string_view, std::shared_ptr<BoxItemView>>;

    // The item container, named for assistive tools, with presence applied again; none when the
    // bar has no container yet.
    static std::shared_ptr<platform::View> prepareContainer(RenderCoordinator& coordinator);
    static Lowered lower(RenderCoordinator& coordinator, const std::vector<SourceItem>& items);
    // Whether the drawn boxes or their identities differ from the last pass's, which they then
    // replace. A box held from the last pass is the same look; another one is compared.
    static bool drawnItemsChanged(ItemViewSet& state, const Lowered& lowered);
    // A changed measuring context drops the extents and shrunk sizes measured in the old one.
    static void keepMeasureContext(RenderCoordinator& coordinator, ItemViewSet& state,
                                   const ChromeConfig& chrome, bool alwaysRemeasures);
    // The views the pass may reuse, by their reuse key; empty when what views are built from
    // changed. Records the construction key of this pass.
    static ReuseTable reusableViews(RenderCoordinator& coordinator, ItemViewSet& state,
                                    const ChromeConfig& chrome, std::deque<std::string>& madeKeys);
    static Built buildViews(RenderCoordinator& coordinator, std::vector<SourceItem>& items,
                            const Lowered& lowered, const ReuseTable& reuse,
                            std::deque<std::string>& madeKeys, const ChromeConfig& chrome,
                            bool reapplyBoxes);
    // The views of the last pass no item showed leave the bar (or stay, under a planted fault).
    static void retireStaleViews(const ItemViewSet& state, Built& built);
    // The views become the bar's, in the container, and what was kept per view is pruned to them.
    static void install(RenderCoordinator& coordinator, platform::View& container, Built built,
                        std::vector<SourceItem> items);
    // The drag destination and the auto-hide leave tracker cover the views.
    static void addOverlays(RenderCoordinator& coordinator, platform::View& container);
};

} // namespace vorlane
