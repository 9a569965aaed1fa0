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
    // as the lowered-item cache keeps them.
    using Lowered = std::vector<LoweredItemCache::Box>;
    // What the views step made: how many items are kept (gathered at the front) and how many of
    // the views were reused. The views and their boxes are built in the view set's own buffers.
    struct Built {
        std::size_t kept = 0;
        std::size_t reused = 0;
    };
    // The views of the last pass the pass may take: the one at the same place first, by its
    // identity, else through a table by reuse key, made only when a view is sought elsewhere.
    struct Reuse;

    // The item container, named for assistive tools, with presence applied again; none when the
    // bar has no container yet.
    static std::shared_ptr<platform::View> prepareContainer(RenderCoordinator& coordinator);
    static const Lowered& lower(RenderCoordinator& coordinator,
                                const std::vector<SourceItem>& items);
    // Whether the drawn boxes or their identities differ from the last pass's, which they then
    // replace. A box held from the last pass is the same look; another one is compared.
    static bool drawnItemsChanged(ItemViewSet& state, const std::vector<SourceItem>& items,
                                  const Lowered& lowered);
    // A changed measuring context drops the extents and shrunk sizes measured in the old one.
    static void keepMeasureContext(RenderCoordinator& coordinator, ItemViewSet& state,
                                   const ChromeConfig& chrome, bool alwaysRemeasures);
    // Marks the views the pass may reuse; none when what views are built from changed. Records
    // the construction key of this pass.
    static void reusableViews(RenderCoordinator& coordinator, ItemViewSet& state,
                              const ChromeConfig& chrome, Reuse& reuse);
    // The place among the last pass's views of the view the item at `index` takes, which stands
    // at `place` among this pass's views; none when the item's view is made anew.
    static std::optional<std::size_t> reusedPlace(ItemViewSet& state, Reuse& reuse,
                                                  const SourceItem& item, std::size_t index,
                                                  std::size_t place);
    static Built buildViews(RenderCoordinator& coordinator, std::vector<SourceItem>& items,
                            const Lowered& lowered, Reuse& reuse, const ChromeConfig& chrome,
                            bool reapplyBoxes);
    // The views of the last pass no item showed leave the bar (or stay, under a planted fault).
    static void retireStaleViews(ItemViewSet& state);
    // The views become the bar's, in the container, and what was kept per view is pruned to them.
    static void install(RenderCoordinator& coordinator, platform::View& container, Built built,
                        std::vector<SourceItem> items);
    // The drag destination and the auto-hide leave tracker cover the views.
    static void addOverlays(RenderCoordinator& coordinator, platform::View& container);
};

} // namespace vorlane
