// What a check may read of a running bar, and nothing it could change the bar through: the item
// views as drawn (identities, frames, whether hidden, group containers with their members), the
// drag session's state, the panel's picture and frame. Every reading is a value taken when it is
// asked for; where a check must look at a drawn view itself (to picture it, to read its look) the
// view is lent as a const reference for the length of one call and never leaves it. Main thread
// only.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Vorlane/Drag/DragSession.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class BarController;
class BarPanelSubstrate;
class BoxItemView;

namespace inspection {

// One item view of the bar as the last pass drew it.
struct ItemViewReading {
    std::string identity;
    // The bar section it is drawn in.
    std::string section;
    // In the bar host view's coordinates for a top-level view, in its container's for a member.
    platform::Rect frame;
    bool hidden = false;
    // It has a granted container box, a fold-host footprint or a declared container footprint.
    bool groupContainer = false;
    // For a group container: the item views among its direct subviews, in subview order.
    std::vector<ItemViewReading> members;

    bool operator==(const ItemViewReading&) const = default;
};

// The reading of one item view: one the bar lent, or one a check made itself.
ItemViewReading readingOf(const BoxItemView& view);

// The bar's top-level item views in view order; empty on a bar the program's render pass does
// not draw.
std::vector<ItemViewReading> itemViews(const BarController& bar);
// The first top-level item view showing the identity.
std::optional<ItemViewReading> itemView(const BarController& bar, std::string_view identity);

// The item views standing in the bar's item container now, in subview order: the top-level
// views, and any other the container holds for the moment (a view on its way out, say).
std::vector<ItemViewReading> containerItemViews(const BarController& bar);

// Lends the first top-level item view showing the identity to `read`, for that call only; false,
// calling nothing, when no view shows it.
bool readItemView(const BarController& bar, std::string_view identity,
                  const std::function<void(const BoxItemView&)>& read);

// The gap between neighbouring items: the settled one, else what the chrome's item size makes.
std::optional<double> interItemGap(const BarController& bar);

// What the render pass laid the bar out with.
struct LayoutReading {
    ChromeConfig chrome;
    // The gap and the content's main-axis extent of the last settled pass; none before one.
    std::optional<double> settledGap;
    std::optional<double> settledContentExtent;
    // The icon sides compaction shrank items to, in item order.
    std::vector<double> degradedIconSides;
    // The main-axis room the bar's stages give its items.
    double mainAxisAvailability = 0.0;
};
std::optional<LayoutReading> layout(const BarController& bar);

// The drag session as it stands (draft, seed, engaged container, marks, settle origins); none on
// a bar without the program's input router.
std::optional<drag::DragSession> dragSession(const BarController& bar);
// A drag is in flight over the bar.
bool dragMachineActive(const BarController& bar);
// The picture size the current item drag carries; none when no item drag set one.
std::optional<platform::Size> dragImageSize(const BarController& bar);

// The panel's frame on the screen; none without the bar panel.
std::optional<platform::Rect> panelFrame(const BarController& bar);
// The panel's content as drawn, at the panel's backing scale, over the window background; none
// without the bar panel or while it has no area.
std::optional<platform::Bitmap> panelPicture(const BarController& bar);

// Kit and settings window

// The same picture of a bar panel a check holds: none while the panel has no content or no area.
std::optional<platform::Bitmap> panelPicture(const BarPanelSubstrate& panel);
// The panel's own background pixels under its content bounds, as its material draws them; none
// without content, with empty bounds, or when the panel cannot vouch for those pixels.
std::optional<platform::Bitmap> panelBackgroundPixels(const BarPanelSubstrate& panel);
// What the panel draws for a self-drawn surface over its whole content filled with `fill`, at the
// panel's backing scale: the surface stands in the content for the drawing alone and leaves it
// after. None without content, with empty bounds, or when nothing was drawn.
std::optional<platform::Bitmap> selfDrawnFillPicture(const BarPanelSubstrate& panel,
                                                     platform::SRGBColor fill);

// How many times an overlap hover was evaluated in this process, by any bar; never reset.
std::int64_t overlapHoverEvaluations();

} // namespace inspection

} // namespace vorlane
