#pragma once

#include "Engine/Look/BadgeCorner.h"
#include "Engine/Look/CodableColor.h"

namespace vorlane::test_support {

// Opaque primaries, told apart at a glance in a failure's output.
inline const CodableColor kRed{1, 0, 0, 1};
inline const CodableColor kGreen{0, 1, 0, 1};
inline const CodableColor kBlue{0, 0, 1, 1};

inline CodableColor grey(double value, double alpha = 1) {
    return CodableColor{value, value, value, alpha};
}

// The four badge corners, main axis first.
inline const BadgeCorner kEndEnd{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::end};
inline const BadgeCorner kEndStart{BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::start};
inline const BadgeCorner kStartEnd{BadgeCorner::AxisEnd::start, BadgeCorner::AxisEnd::end};
inline const BadgeCorner kStartStart{BadgeCorner::AxisEnd::start, BadgeCorner::AxisEnd::start};

} // namespace vorlane::test_support
