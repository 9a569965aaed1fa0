// The lowering of each kind of look into a box, and of composed attributes into a decoration and
// treatments.
#include "Engine/Rendering/RenderLowering.h"

#include <type_traits>
#include <utility>

namespace vorlane {

namespace {

// Turns a look into a box by dispatching on its kind at compile time, each kind but a ready-made
// box filling an empty box that takes its direction and gap from the arrangement. The decorated
// form calls the plain lowering first and then adds decoration and treatments from composed
// attributes alone, so the tree and the item-wide look are built apart and share only the look
// they read.
FlexBox itemBox(const ItemArrangement& arrangement) {
    FlexBox box;
    box.direction = arrangement.direction;
    box.gap = arrangement.gap;
    box.padding = FlexPadding{};
    box.align = CrossAlign::center;
    box.justify = MainAlign::start;
    return box;
}

void appendLeaf(FlexBox& box, Leaf leaf) {
    box.children.push_back(FlexChild{0, FlexContent::leaf(std::move(leaf))});
}

} // namespace

FlexBox RenderLowering::lower(const RenderSpec& look, const ItemArrangement& arrangement,
                              bool includesLabel) {
    return look.visit([&](const auto& c) -> FlexBox {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, RenderSpec::Box>) {
            // A declared box has its own layout, so neither the arrangement nor the label switch
            // touches it.
            return c.box;
        } else {
            FlexBox box = itemBox(arrangement);
            if constexpr (std::is_same_v<C, RenderSpec::Icon>) {
                appendLeaf(box, Leaf::image(c.image));
                if (includesLabel && c.title) {
                    appendLeaf(box, Leaf::label(*c.title));
                }
            } else if constexpr (std::is_same_v<C, RenderSpec::Composed>) {
                if (c.attributes.image) {
                    appendLeaf(box, Leaf::image(*c.attributes.image));
                }
                if (includesLabel && c.attributes.label) {
                    appendLeaf(box, Leaf::label(*c.attributes.label));
                }
            } else {
                // The label switch is not consulted here: the fallback goes into the leaf whole,
                // its label included.
                appendLeaf(box, Leaf::liveView(c.factoryKey, c.fallback));
            }
            return box;
        }
    });
}

ResolvedBox RenderLowering::lowerToBox(const RenderSpec& look, const ItemArrangement& arrangement,
                                       bool includesLabel, const BadgeCornerSurvival& badgeCorners,
                                       const BadgeKinds& literalBadgeKinds) {
    ResolvedBox resolved;
    resolved.box = lower(look, arrangement, includesLabel);
    const auto* composed = look.as<RenderSpec::Composed>();
    // An icon stops here with the default decoration. The same icon passed through
    // RenderOverrideComposer::apply with an override comes back composed and takes the path below.
    if (!composed) {
        return resolved;
    }
    const RenderAttributes& attributes = composed->attributes;
    BoxDecoration& decoration = resolved.decoration;
    decoration.restFill = attributes.background;
    decoration.background = attributes.background;
    decoration.hoverFill = attributes.hoverFill;
    decoration.foreground = attributes.foreground;
    decoration.opacity = attributes.opacity;
    decoration.badges = BadgeArbiter::arbitrate(attributes.badges, badgeCorners, literalBadgeKinds);
    decoration.border = attributes.border;
    decoration.meter = attributes.meter;
    // Treatments are made only when they change something, because an absent treatment and a
    // present one with no effect compare unequal. Without the image test, a tint on a look with no
    // image would make two boxes that draw alike differ.
    if (attributes.image && (attributes.tint || attributes.grayscale || attributes.dim)) {
        resolved.imageTreatment =
            ImageTreatment{attributes.tint, attributes.grayscale, attributes.dim};
    }
    // Uses the same label condition as lower(), so a treatment exists only where a label leaf
    // does. With a rotation of 90 and labels excluded there is none, while the image treatment
    // above is still made.
    if (includesLabel && attributes.label && attributes.labelRotation != 0) {
        resolved.labelTreatment = LabelTreatment{attributes.labelRotation};
    }
    return resolved;
}

} // namespace vorlane
