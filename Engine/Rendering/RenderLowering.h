// Lowering an item's declared look into the form the bar draws: a flex box of image, label and
// live view leaves, and with lowerToBox a whole resolved box whose decoration carries the
// item-wide look (badges settled on their corners) and whose treatments carry the image and
// caption effects.
#pragma once

#include "Engine/Layout/Axis.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Rendering/BadgeArbiter.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Resolution/ItemLook.h"

namespace vorlane {

// How an item's image and caption stand against each other: side by side (row) or one over the
// other (column), the image first, `gap` points apart.
struct ItemArrangement {
    Axis direction = Axis::column;
    double gap = 0;

    // A column without gap.
    static ItemArrangement defaultArrangement() { return ItemArrangement{}; }

    bool operator==(const ItemArrangement&) const = default;
};

class RenderLowering final {
public:
    RenderLowering() = delete;

    // The box of the look. Every case but a box gives a box in the arrangement's direction and
    // gap, without padding, centred across and packed at the start, whose children (grow 0)
    // are: for an icon its image, then its title when captions are included; for composed
    // attributes their image if any, then their label when captions are included; for a live
    // view one live view leaf with the key and the whole fallback. Image leaves carry no size.
    // A box look comes back as it is.
    static FlexBox lower(const RenderSpec& look, const ItemArrangement& arrangement,
                         bool includesLabel);

    // The box of lower() with the decoration and treatments. Composed attributes give the
    // decoration their background (as rest fill and background), hover fill, foreground,
    // opacity, border and meter, and their badges as arbitrated over `badgeCorners` with the
    // literal kinds; an image treatment when they have an image and a tint, grayscale or dim;
    // a label treatment when their label is shown and turned. Every other look gets the neutral
    // decoration and no treatments: a live view's fallback stays inside its leaf.
    static ResolvedBox lowerToBox(const RenderSpec& look, const ItemArrangement& arrangement,
                                  bool includesLabel, const BadgeCornerSurvival& badgeCorners,
                                  const BadgeKinds& literalBadgeKinds);
};

} // namespace vorlane
