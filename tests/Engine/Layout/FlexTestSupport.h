#pragma once

#include "Engine/Layout/FlexBox.h"

#include <utility>

namespace vorlane::test_support {

// A flex child holding a leaf, or a box, that grows by the given share.
inline FlexChild leafChild(Leaf leaf, double grow = 0) {
    return FlexChild{grow, FlexContent::leaf(std::move(leaf))};
}

inline FlexChild boxChild(FlexBox box, double grow = 0) {
    return FlexChild{grow, FlexContent::box(std::move(box))};
}

} // namespace vorlane::test_support
