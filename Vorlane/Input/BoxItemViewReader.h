// The bar's item views as the input router reads them: a view is an item when it is a
// BoxItemView; a group container when it has a granted container box, a fold-host footprint or
// a declared container footprint; and it carries the active mark when the render pass marked it
// active.
#pragma once

#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/ItemViews/BoxItemView.h"

namespace vorlane::input {

class BoxItemViewReader final : public ItemViewReader {
public:
    std::optional<ItemViewFacts> facts(const platform::View& view) const override;
    DragMark dragMark(const platform::View& view) const override;
    // Repaints the item's fill with the new border, animated.
    void setDragMark(platform::View& view, DragMark mark) override;
    bool isHovered(const platform::View& view) const override;
    void setHovered(platform::View& view, bool hovered) override;
    std::optional<ItemIdentity>
    raisedMemberIdentity(const platform::View& container) const override;
    // Restacks the container's member views so that the held one (else the first) is in front.
    void setRaisedMemberIdentity(platform::View& container,
                                 std::optional<ItemIdentity> member) override;
    // Glides the content across the bar over 0.18 s, only when the lift changes.
    void setHoverLift(platform::View& member, double lift, Orientation orientation) override;
};

} // namespace vorlane::input
