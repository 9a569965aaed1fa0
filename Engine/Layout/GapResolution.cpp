// Cell gaps of member containers.
#include "Engine/Layout/GapResolution.h"

#include "Platform/Numbers/Clamp.h"

#include <cmath>

namespace vorlane {

const std::vector<MemberLayoutFlavour>& allMemberLayoutFlavours() {
    static const std::vector<MemberLayoutFlavour> cases{
        MemberLayoutFlavour::userGroup, MemberLayoutFlavour::spaceGroup,
        MemberLayoutFlavour::compactionFold, MemberLayoutFlavour::appStack};
    return cases;
}

const std::vector<GapContext>& allGapContexts() {
    static const std::vector<GapContext> cases{GapContext::userGroup, GapContext::spaceGroup,
                                               GapContext::compactionFold, GapContext::appStack};
    return cases;
}

namespace GapResolution {

namespace {

bool positiveFinite(double value) {
    return std::isfinite(value) && value > 0.0;
}

} // namespace

double gap(GapContext context, double barGap, double barItemSide, double childSide,
           const GapContextDefaults& defaults) {
    switch (context) {
    case GapContext::userGroup:
        if (!positiveFinite(barItemSide) || !std::isfinite(childSide)) {
            return barGap;
        }
        return barGap * childSide / barItemSide;
    case GapContext::spaceGroup:
        return defaults.spaceGroupCellGap;
    case GapContext::compactionFold:
        return defaults.compactionFoldCellGap;
    case GapContext::appStack: {
        if (!positiveFinite(barItemSide) || !positiveFinite(childSide)) {
            return barGap;
        }
        const double scaled = barGap * childSide / barItemSide;
        const double fraction = platform::clampToBand(defaults.appStackOverlapFraction, 0.0, 1.0);
        return scaled - (childSide + scaled) * fraction;
    }
    }
    return barGap;
}

} // namespace GapResolution

} // namespace vorlane
