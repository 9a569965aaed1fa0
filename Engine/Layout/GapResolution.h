// How wide the gap between the member cells of a group container is, by the kind of container:
// a user group scales the bar's gap to the member size, a Space group and a compaction fold use
// fixed gaps, and an application's stack overlaps its cards.
#pragma once

#include <vector>

namespace vorlane {

// The kinds of member container.
enum class MemberLayoutFlavour { userGroup, spaceGroup, compactionFold, appStack };
const std::vector<MemberLayoutFlavour>& allMemberLayoutFlavours();

// The same kinds, as the cell gap sees them.
enum class GapContext { userGroup, spaceGroup, compactionFold, appStack };
const std::vector<GapContext>& allGapContexts();

struct GapContextDefaults {
    static constexpr double defaultAppStackOverlapFraction = 0.55;

    double spaceGroupCellGap = 0.0;
    double compactionFoldCellGap = 0.0;
    // How much of a card's pitch the next card covers, 0 to 1.
    double appStackOverlapFraction = defaultAppStackOverlapFraction;

    bool operator==(const GapContextDefaults&) const = default;
};

namespace GapResolution {

// The bar's gap scaled to the member size (userGroup), the fixed gaps (spaceGroup,
// compactionFold), or the scaled gap less the overlap fraction of the member pitch (appStack,
// negative once the cards overlap). Sides that cannot scale (a bar item side that is not a
// positive finite number; a child side that is not finite, or for a stack not positive) leave the
// bar's gap unchanged.
double gap(GapContext context, double barGap, double barItemSide, double childSide,
           const GapContextDefaults& defaults);

} // namespace GapResolution

} // namespace vorlane
