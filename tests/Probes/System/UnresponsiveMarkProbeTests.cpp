// The unresponsive mark probe's own judgements: where in the drawing the mark must show, and how
// long the main thread may go without its heartbeat.
#include "Probes/System/UnresponsiveMarkProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

platform::Bitmap grey(int width, int height) {
    platform::Bitmap bitmap = platform::Bitmap::blank(width, height, 1.0);
    for (auto& pixel : bitmap.pixels) {
        pixel = 0xFFEEEEEE;
    }
    return bitmap;
}

// A 44-point item with its 44-point image at the top and its caption below: the mark's corner is
// the image's leading top quarter in the drawing.
TEST(UnresponsiveMarkDrawing, OnlyTheImagesLeadingTopQuarterCounts) {
    const platform::Bitmap plain = grey(44, 60);
    struct Case {
        int x;
        int y;
        bool differs;
    };
    for (const Case& spot : {Case{0, 0, true}, Case{21, 21, true}, Case{0, 22, false},
                             Case{22, 0, false}, Case{21, 43, false}, Case{43, 59, false}}) {
        platform::Bitmap marked = plain;
        marked.setPixel(spot.x, spot.y, 0xFFFF0000);
        EXPECT_EQ(differsInStartEndCorner(marked, plain), spot.differs)
            << "at " << spot.x << "," << spot.y;
    }
    EXPECT_FALSE(differsInStartEndCorner(plain, plain));
    EXPECT_TRUE(differsInStartEndCorner(grey(44, 61), plain));
}

TEST(UnresponsiveMarkHeartbeat, AGapOfExactlyTheLimitStillCountsAsNeverStalled) {
    struct Case {
        double gap;
        bool neverStalled;
    };
    for (const Case& c : {Case{0.0, true}, Case{0.05, true}, Case{0.3, true}, Case{0.301, false},
                          Case{0.55, false}}) {
        EXPECT_EQ(heartbeatNeverStalled(c.gap), c.neverStalled) << c.gap;
    }
}

} // namespace
} // namespace vorlane::probes
