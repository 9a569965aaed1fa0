// The mini grid layout of a group's members.
#include "Strategies/Members/MemberMiniGridLayoutStrategy.h"

#include "Strategies/Members/MemberAxisArrangement.h"

namespace vorlane {

// Measures each member at the policy's scale and leaves the placing to
// MemberAxisArrangement::singleLine, without checking the available extent.
MemberLayout MemberMiniGridLayoutStrategy::layout(const MemberLayoutInput& input) const {
    if (input.memberCount < 1) {
        return MemberLayout{{}, platform::Size{0, 0}};
    }
    const double scale = input.scalePolicy.scale();
    std::vector<platform::Size> sizes;
    // The cast is sound because counts below 1 have already returned; a negative one would wrap to
    // a huge value.
    for (std::size_t member = 0; member < static_cast<std::size_t>(input.memberCount); ++member) {
        sizes.push_back(input.measure(member, scale));
    }
    return MemberAxisArrangement::singleLine(sizes, input.edge, input.gap, scale);
}

} // namespace vorlane
