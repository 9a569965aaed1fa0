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
};

} // namespace vorlane::input
