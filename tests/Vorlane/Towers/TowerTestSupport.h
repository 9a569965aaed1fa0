// What the tower tests share: a measurer of fixed extents, plain images and children.
#pragma once

#include "Engine/Layout/LeafExtents.h"
#include "Engine/Resolution/ItemLook.h"
#include "Platform/UI/Bitmap.h"
#include "Vorlane/Towers/TowerChild.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::test_support {

// Labels are as wide as ten points per character and 14 high; images as declared.
class FixedTowerMeasurer final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf& leaf, Axis) const override {
        if (const auto* label = leaf.as<Leaf::Label>()) {
            return ExtentDeclaration::constant({10.0 * double(label->text.size()), 14});
        }
        if (const auto* image = leaf.as<Leaf::Image>(); image && image->size) {
            return ExtentDeclaration::constant({*image->size, *image->size});
        }
        return ExtentDeclaration::constant({0, 0});
    }
};

// A square image of one opaque colour (0xAARRGGBB).
inline platform::Image solidImage(int side, std::uint32_t argb) {
    platform::Bitmap bitmap = platform::Bitmap::blank(side, side, 1);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), argb);
    return platform::Image(std::move(bitmap));
}

// A window child titled `title`, closable unless told otherwise, showing its own picture.
inline TowerChild windowChild(const std::string& token, const std::string& title = "",
                              bool closable = true) {
    TowerChild child;
    child.identity = ItemIdentity{token};
    child.image = solidImage(8, 0xFF2060A0u);
    child.appIcon = solidImage(8, 0xFFA06020u);
    if (closable) {
        child.capabilityKeys = {"activate", "app.vorlane.window.close"};
    } else {
        child.capabilityKeys = {"activate"};
    }
    RenderAttributes attributes;
    if (!title.empty()) {
        attributes.label = title;
    }
    child.render = RenderSpec::composed(attributes);
    child.thumbnailSize = {220, 150};
    return child;
}

} // namespace vorlane::test_support
