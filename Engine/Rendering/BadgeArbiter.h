// Settling an item's badges on its corners: at most one badge per corner, only on corners the
// current chrome leaves visible, the caller's order being the priority order.
#pragma once

#include "Engine/Look/BadgeCorner.h"
#include "Engine/Look/CodableBadge.h"

#include <array>
#include <unordered_set>
#include <vector>

namespace vorlane {

// The corners of an item at which a badge may be drawn in the current chrome.
struct BadgeCornerSurvival {
    std::unordered_set<BadgeCorner> corners;

    // All four corners.
    static const BadgeCornerSurvival& all();
    // No corner: no badge is drawn.
    static const BadgeCornerSurvival& noneSurviving();

    bool survives(const BadgeCorner& corner) const { return corners.count(corner) != 0; }

    bool operator==(const BadgeCornerSurvival&) const = default;
};

class BadgeArbiter final {
public:
    BadgeArbiter() = delete;

    // (end, end), (end, start), (start, end), (start, start): the order, taken cyclically, in
    // which a badge whose corner is taken looks for another.
    static constexpr std::array<BadgeCorner, 4> cornerRotation{
        BadgeCorner{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::end},
        BadgeCorner{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::start},
        BadgeCorner{BadgeCorner::AxisEnd::start, BadgeCorner::AxisEnd::end},
        BadgeCorner{BadgeCorner::AxisEnd::start, BadgeCorner::AxisEnd::start},
    };

    // Walks the badges in order. A badge whose own corner does not survive is dropped, whatever
    // its kind. A badge of a literal kind (the user pinned the kind to that corner) keeps its
    // corner if it is free and is dropped otherwise. Any other badge takes the first corner,
    // from its own onwards in the rotation, that survives and is free, and is dropped when none
    // is. Returned badges differ from their input at most in their corner.
    static std::vector<CodableBadge> arbitrate(const std::vector<CodableBadge>& badges,
                                               const BadgeCornerSurvival& surviving,
                                               const BadgeKinds& literalKinds);
};

} // namespace vorlane
