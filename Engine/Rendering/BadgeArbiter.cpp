// Badge arbitration over the fixed corner rotation.
#include "Engine/Rendering/BadgeArbiter.h"

#include <cstddef>

namespace vorlane {

namespace {

// The position found here serves both as the start of the cyclic search and as the index into
// `taken` in arbitrate().
std::size_t rotationIndex(const BadgeCorner& corner) {
    for (std::size_t index = 0; index < BadgeArbiter::cornerRotation.size(); ++index) {
        if (BadgeArbiter::cornerRotation[index] == corner) {
            return index;
        }
    }
    return 0; // unreachable: the rotation holds every corner
}

} // namespace

// Built on the first call and kept for the rest of the program, so the returned reference can be
// held.
const BadgeCornerSurvival& BadgeCornerSurvival::all() {
    static const BadgeCornerSurvival every{
        {BadgeArbiter::cornerRotation.begin(), BadgeArbiter::cornerRotation.end()}};
    return every;
}

const BadgeCornerSurvival& BadgeCornerSurvival::noneSurviving() {
    static const BadgeCornerSurvival none{};
    return none;
}

std::vector<CodableBadge> BadgeArbiter::arbitrate(const std::vector<CodableBadge>& badges,
                                                  const BadgeCornerSurvival& surviving,
                                                  const BadgeKinds& literalKinds) {
    std::vector<CodableBadge> placed;
    // One flag per rotation position, shared by literal and movable badges, which is what keeps
    // each corner to one badge.
    std::array<bool, 4> taken{};
    for (const auto& badge : badges) {
        if (!surviving.survives(badge.corner())) {
            continue;
        }
        const std::size_t own = rotationIndex(badge.corner());
        if (literalKinds.count(badge.kind()) != 0) {
            // Literal badges get no precedence: an earlier badge that moved onto this corner keeps
            // it, and the literal one is dropped.
            if (!taken[own]) {
                taken[own] = true;
                placed.push_back(badge);
            }
            continue;
        }
        // Step 0 tries the badge's own corner, and the modulo wraps so that each corner is tried
        // once. Two badges at (start, end), index 2, with all corners surviving: the first takes
        // 2, the second finds 2 taken and moves to 3; a third would go to 0.
        for (std::size_t step = 0; step < cornerRotation.size(); ++step) {
            const std::size_t index = (own + step) % cornerRotation.size();
            if (!taken[index] && surviving.survives(cornerRotation[index])) {
                taken[index] = true;
                // Rebuilt with the corner it won; the other attributes are passed on from the
                // input badge.
                placed.emplace_back(cornerRotation[index], badge.allowFallback(), badge.kind(),
                                    badge.value(), badge.looks());
                break;
            }
        }
    }
    return placed;
}

} // namespace vorlane
