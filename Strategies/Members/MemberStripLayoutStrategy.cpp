// The strip layout of a group's members.
#include "Strategies/Members/MemberStripLayoutStrategy.h"

#include "Platform/Faults/PlantedFault.h"
#include "Strategies/Members/MemberAxisArrangement.h"
#include "Strategies/Members/MemberStripCascade.h"

#include <algorithm>

namespace vorlane {

namespace {

// The planted fault of the strip: its members stand 4 points apart, whatever gap it is given.
constexpr std::string_view stripGapFourFault = "member-strip-gap-four";

} // namespace

MemberLayout MemberStripLayoutStrategy::layout(const MemberLayoutInput& input) const {
    if (input.memberCount < 1) {
        return MemberLayout{{}, platform::Size{0, 0}};
    }
    const double scale = input.scalePolicy.scale();
    const bool horizontal = input.edge.orientation == Orientation::horizontal;
    const double gap = platform::plantedFault(stripGapFourFault) ? 4 : input.gap;
    std::vector<platform::Size> sizes;
    double widest = 0;
    for (std::size_t member = 0; member < static_cast<std::size_t>(input.memberCount); ++member) {
        const platform::Size size = input.measure(member, scale);
        const double main = horizontal ? size.width : size.height;
        widest = member == 0 ? main : std::max(widest, main);
        sizes.push_back(size);
    }
    if (MemberStripCascade::rowExtent(input.memberCount, widest, gap) <= input.availableExtent) {
        return MemberAxisArrangement::singleLine(sizes, input.edge, gap, scale);
    }
    // A trait without a member (a trait list longer than the members) has nothing to show.
    std::vector<platform::Size> fused;
    for (const auto& group : MemberStripCascade::fusedGroups(input.appTraits)) {
        if (group.front() < sizes.size()) {
            fused.push_back(sizes[group.front()]);
        }
    }
    return MemberAxisArrangement::singleLine(fused, input.edge, gap, scale);
}

} // namespace vorlane
