// The badges of an item view: one small layer-backed view per declared badge (with a text field
// or image view inside when the badge shows characters or a picture), placed at the icon's
// rounded corners or in one line before the close chip; and how far the view's content reaches
// past it across the bar.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Platform/Geometry/Geometry.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vorlane {

class ItemBadgeViews final {
public:
    ItemBadgeViews() = delete;

    // Line badges without a close chip, and the room kept before the chip.
    static constexpr double lineBadgeSide = 16;
    static constexpr double lineBadgeInset = 4;
    // The planted fault of corner badges hung on the view's bounds instead of its icon.
    static constexpr std::string_view boundsAnchoredBadgeFault = "badge-anchored-to-view-bounds";

    // Replaces the view's badges: the old badge views leave the content view, the new ones
    // (hidden until a layout sizes them) are added in order, later badges above earlier ones.
    static void placeBadges(BoxItemView& view, const std::vector<CodableBadge>& badges);
    // The layout step: in a line for the line arrangement, else at the corners.
    static void layoutBadges(BoxItemView& view);
    // Each badge sized for the icon (else the leaves) and centred on its corner's point, pulled
    // in along the diagonal of the icon's rounded corner.
    static void layoutCornerBadges(BoxItemView& view);
    // Squares before the close chip (as high as it) or, without one, 16 points high before the
    // view's trailing edge, the first ending 4 points before it.
    static void layoutLineBadges(BoxItemView& view);
    // Frames, shapes and colours a badge view as the render says; hidden when empty.
    static void applyRender(const BoxItemView::PlacedBadge& placed, const BadgeRender& render,
                            const platform::Rect& frame);
    // Fills the glyph: the characters in a text field, a picture filling the badge, or nothing.
    static void updateBadgeGlyph(const std::shared_ptr<platform::View>& glyph,
                                 const BadgeRender& render, const platform::Rect& bounds);
    // How far the content view's subviews reach past the view across the bar, toward the
    // middle of the screen; never below 0.
    static double contentCrossOverhang(const BoxItemView& view, const DockEdge& edge);
};

} // namespace vorlane
