// The lengths of member containers.
#include "Engine/Layout/MemberPlanning.h"

#include "Engine/Layout/SizeSolving.h"

#include <algorithm>
#include <cmath>

namespace vorlane::MemberPlanning {

namespace {

// Far below a point, far above the rounding noise of sums of a few dozen lengths.
constexpr double roomTolerance = 1e-6;

} // namespace

double containerInset(const ContainerWalls& walls, double iconSide, int liftingEnds) {
    const double lift = walls.standardHover ? hoverLiftFraction * iconSide : 0.0;
    const int lifting = walls.standardHover ? liftingEnds : 0;
    const double wall =
        std::max(iconSide * walls.padFraction * walls.wallMinimum - lift * lifting, 0.0);
    const double lo = std::max(walls.padMinimum, 0.0);
    const double hi = std::max(lo, walls.padMaximum);
    return std::min(std::max(lo, wall), hi);
}

MemberLengths lengths(double barGap, double iconSide, double inset) {
    return MemberLengths{barGap, iconSide, std::max(iconSide - 2 * inset, smallestMemberSide)};
}

GapContext gapContext(MemberLayoutFlavour flavour) {
    switch (flavour) {
    case MemberLayoutFlavour::userGroup:
        return GapContext::userGroup;
    case MemberLayoutFlavour::spaceGroup:
        return GapContext::spaceGroup;
    case MemberLayoutFlavour::compactionFold:
        return GapContext::compactionFold;
    case MemberLayoutFlavour::appStack:
        return GapContext::appStack;
    }
    return GapContext::userGroup;
}

std::vector<std::int64_t> grantedMains(double drawnMain, const std::vector<double>& measuredMains,
                                       double memberGap, double inset) {
    if (measuredMains.empty()) {
        return {};
    }
    // Rounded down to a whole point, but a room a hair below one is that point: the drawn length
    // holds the same gaps and walls, and taking fractional gaps back out of it must not cost a
    // member a point at rest.
    const double room = std::floor(drawnMain - memberGap * double(measuredMains.size() - 1) -
                                   2 * inset + roomTolerance);
    return SizeAssignDown::assign(
        measuredMains, 0, room > 0 && std::isfinite(room) ? static_cast<std::int64_t>(room) : 0);
}

bool framesOverlap(const std::vector<platform::Rect>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            if (frames[i].intersects(frames[j])) {
                return true;
            }
        }
    }
    return false;
}

} // namespace vorlane::MemberPlanning
