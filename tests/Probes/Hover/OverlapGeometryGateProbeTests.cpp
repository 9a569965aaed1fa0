// The overlap geometry gate's capacity and growth targets.
#include "Probes/Hover/OverlapGeometryGateProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using namespace OverlapGeometryGateProbe;

TEST(OverlapGeometryGateCapacity, SlotsBetweenTheEndPadsTruncated) {
    // 40-point items with a 2/9 gap on a 1440-point bar with 10-point end pads.
    EXPECT_EQ(unpressuredCapacity(1440, 10, 40, 40.0 * 2 / 9), 29);
    // Less room than the end pads take fits nothing.
    EXPECT_EQ(unpressuredCapacity(15, 10, 40, 8), 0);
    // A slot of a point or less answers 65, NaN included.
    EXPECT_EQ(unpressuredCapacity(1440, 10, 0.5, 0.5), 65);
    EXPECT_EQ(unpressuredCapacity(1440, 10, 0, 0), 65);
}

TEST(OverlapGeometryGateCapacity, TargetsFollowTheCapacity) {
    struct Case {
        int capacity;
        int first;
        int second;
    };
    for (const Case& c : {Case{65, 26, 48}, Case{33, 15, 25}, Case{37, 15, 27}, Case{29, 15, 25},
                          Case{0, 15, 25}, Case{100, 40, 75}}) {
        EXPECT_EQ(firstTarget(c.capacity), c.first) << c.capacity;
        EXPECT_EQ(secondTarget(c.capacity), c.second) << c.capacity;
    }
}

} // namespace
} // namespace vorlane::probes
