// Choosing the legibility plate behind an item's marks: black or white, at the lowest opacity
// (in steps of 1/256) that brings every mark that needs help to its contrast floor, with a
// margin, over every colour the backdrop can show.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/BackdropReading.h"
#include "Engine/Rendering/MarkInk.h"

#include <optional>
#include <vector>

namespace vorlane {

// A plate: `color` (opaque) drawn at `alpha`.
struct LegibilityFill {
    CodableColor color;
    double alpha = 0;

    bool operator==(const LegibilityFill&) const = default;
};

class LegibilityFillSolver final {
public:
    LegibilityFillSolver() = delete;

    // No plate (nullopt) when no mark needs help or every mark already passes over every backdrop
    // colour. Otherwise the lighter of the usable plates, black winning ties; a plate colour is
    // usable when every mark passes over it at full opacity. When neither is usable, an opaque
    // plate chosen for the first mark alone: white when the mark contrasts less over black than
    // over white, else black.
    static std::optional<LegibilityFill> fill(const std::vector<MarkInk>& marks,
                                              const BackdropReading& backdrop);

    // One mark of `ink` needing `floor` and carrying no contrast of its own.
    static std::optional<LegibilityFill> fill(const CodableColor& ink,
                                              const BackdropReading& backdrop, double floor);
};

} // namespace vorlane
