#pragma once

#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Rendering/ResolvedBox.h"

#include <utility>
#include <vector>

namespace vorlane::test_support {

// Labels as wide as a fixed width per character and 14 high; images as declared.
class FixedMeasurer final : public LeafExtentResolving {
public:
    explicit FixedMeasurer(double characterWidth = 10) : characterWidth_(characterWidth) {}

    ExtentDeclaration extent(const Leaf& leaf, Axis) const override {
        if (const auto* label = leaf.as<Leaf::Label>()) {
            return ExtentDeclaration::constant({characterWidth_ * double(label->text.size()), 14});
        }
        if (const auto* image = leaf.as<Leaf::Image>(); image && image->size) {
            return ExtentDeclaration::constant({*image->size, *image->size});
        }
        return ExtentDeclaration::constant({0, 0});
    }

private:
    double characterWidth_;
};

// A box of the children along the axis, centred across it.
inline FlexBox centredBox(Axis direction, std::vector<FlexChild> children) {
    FlexBox box;
    box.direction = direction;
    box.align = CrossAlign::center;
    box.children = std::move(children);
    return box;
}

inline FlexBox row(std::vector<FlexChild> children) {
    return centredBox(Axis::row, std::move(children));
}

inline FlexBox column(std::vector<FlexChild> children) {
    return centredBox(Axis::column, std::move(children));
}

// The box with no decoration, as an item view is given it.
inline ResolvedBox resolved(FlexBox box) {
    return ResolvedBox{std::move(box), BoxDecoration{}, std::nullopt, std::nullopt};
}

} // namespace vorlane::test_support
