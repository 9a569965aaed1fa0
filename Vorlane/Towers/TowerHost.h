// What the hover tower's coordinator asks of the bar it belongs to: a fresh look-up of an item,
// where the bar stands, its sections, the timing and preview settings in force, its item views
// and the few reactions of the other coordinators to a tower (the chrome's auto-hide, the active
// mark, a coalesced refresh, a drag of a tower child). The coordinator holds it weakly: once the
// bar is gone every operation that needs it ends quietly.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Engine/Look/ImageRef.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SectionModel.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"
#include "Strategies/Towers/HoverTowerTiming.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BoxItemView;

// One screen as the tower places and scales against it.
struct TowerScreen {
    platform::Rect frame;
    double backingScale = 1;

    bool operator==(const TowerScreen&) const = default;
};

// Main thread only.
class TowerHost {
public:
    virtual ~TowerHost() = default;

    // The bar's items resolved afresh; the first with the identity.
    virtual platform::Task<std::optional<SourceItem>> resolvedItem(ItemIdentity identity) = 0;
    virtual DockEdge edge() const = 0;
    // The bar panel's frame when shown; none before it has one.
    virtual std::optional<platform::Rect> barRevealedFrame() const = 0;
    virtual SectionModel assembleSections() = 0;
    virtual HoverTowerTiming hoverTowerTiming() const = 0;
    // The preview key in force ("icon", "cached" or "live").
    virtual std::string resolvedPreviewKey() const = 0;
    // Whether a tower with more window children than the live stream budget streams them all
    // (the previews' "keepLiveManyWindows"); a bar that cannot tell keeps to the budget.
    virtual bool keepLiveManyWindows() const { return false; }
    // The picture of an image reference; none when it cannot be resolved.
    virtual std::optional<platform::Image> image(const ImageRef& reference) const = 0;
    // The bar's top-level item views, in bar order.
    virtual std::vector<std::shared_ptr<BoxItemView>> itemViews() const = 0;
    // The top-level item view whose frame holds the point (screen coordinates); none when no
    // view does.
    virtual std::shared_ptr<BoxItemView> itemViewUnderPoint(platform::Point point) const = 0;
    // The localized name of the first running application with that identifier.
    virtual std::optional<std::string>
    runningApplicationName(const std::string& bundleID) const = 0;
    // The screens in the system's order, the main one first; empty without any.
    virtual std::vector<TowerScreen> screens() const = 0;
    // The order in which the desktop first saw the window with that identity (smaller is older);
    // none when the window is not known.
    virtual std::optional<std::uint64_t> windowAge(const ItemIdentity& identity) const = 0;

    // The tower was dismissed: the chrome re-tests the pointer against the bar's hold region.
    virtual void towerDismissed() = 0;
    virtual void markActiveItem() = 0;
    virtual void refreshCoalesced() = 0;
    // Starts the drag of a tower child, which suspends the tower's dismissal while it flies.
    virtual void beginTowerChildDrag(BoxItemView& cell, const platform::MouseEvent& event) = 0;
};

} // namespace vorlane
