// The strip layout of a group's members.
#include "Strategies/Members/MemberStripLayoutStrategy.h"

#include "Strategies/Members/MemberAxisArrangement.h"
#include "Strategies/Members/MemberStripCascade.h"

#include <algorithm>

namespace vorlane {

MemberLayout MemberStripLayoutStrategy::layout(const MemberLayoutInput& input) const {
    if (input.memberCount < 1) {
        return MemberLayout{{}, platform::Size{0, 0}};
    }
    const double scale = input.scalePolicy.scale();
    const bool horizontal = input.edge.orientation == Orientation::horizontal;
    std::vector<platform::Size> sizes;
    double widest = 0;
    for (std::size_t member = 0; member < static_cast<std::size_t>(input.memberCount); ++member) {
        const platform::Size size = input.measure(member, scale);
        const double main = horizontal ? size.width : size.height;
        widest = member == 0 ? main : std::max(widest, main);
        sizes.push_back(size);
    }
    if (MemberStripCascade::rowExtent(input.memberCount, widest, input.gap) <=
        input.availableExtent) {
        return MemberAxisArrangement::singleLine(sizes, input.edge, input.gap, scale);
    }
    // A trait without a member (a trait list longer than the members) has nothing to show.
    std::vector<platform::Size> fused;
    for (const auto& group : MemberStripCascade::fusedGroups(input.appTraits)) {
        if (group.front() < sizes.size()) {
            fused.push_back(sizes[group.front()]);
        }
    }
    return MemberAxisArrangement::singleLine(fused, input.edge, input.gap, scale);
}

} // namespace vorlane
