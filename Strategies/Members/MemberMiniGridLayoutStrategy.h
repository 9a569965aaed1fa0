// The mini grid: a group's members, each at the policy's scale, in one line along the bar.
#pragma once

#include "Strategies/Members/MemberLayout.h"

namespace vorlane {

class MemberMiniGridLayoutStrategy final : public MemberLayoutStrategy {
public:
    // The single line of every member measured at the policy's scale. No members: nothing,
    // 0 by 0.
    MemberLayout layout(const MemberLayoutInput& input) const override;
};

} // namespace vorlane
