// The strip: a group's members side by side when all fit at the widest member's extent, else one
// member per application (the first of each).
#pragma once

#include "Strategies/Members/MemberLayout.h"

namespace vorlane {

class MemberStripLayoutStrategy final : public MemberLayoutStrategy {
public:
    // Measures every member at the policy's scale. When count × the widest main extent and the
    // gaps fit the available extent, the single line of all members; otherwise the single line
    // of each application group's first member, in group order, with z-orders 0, 1, 2 ... No
    // members: nothing, 0 by 0.
    MemberLayout layout(const MemberLayoutInput& input) const override;
};

} // namespace vorlane
