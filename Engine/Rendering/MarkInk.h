// A mark drawn on an item (caption text, an indicator, a meter, a focus ring) described as what
// keeping it legible needs: its ink, the contrast ratio it needs, and the contrast it already
// carries by itself (an outline or a shadow of its own).
#pragma once

#include "Engine/Look/CodableColor.h"

#include <optional>

namespace vorlane {

struct MarkInk {
    // With its alpha.
    CodableColor color;
    // The contrast ratio the mark needs, such as Contrast::textFloor.
    double floor = 0;
    // The contrast the mark carries whatever lies behind it.
    double selfContrast = 0;

    // A mark carrying at least this much contrast needs nothing from its backdrop.
    static constexpr double selfCarryingContrast = 1.5;

    // The floor the backdrop must give the mark, or nullopt when it carries itself.
    std::optional<double> backdropFloor() const {
        if (selfContrast < selfCarryingContrast) {
            return floor;
        }
        return std::nullopt;
    }

    bool operator==(const MarkInk&) const = default;
};

} // namespace vorlane
