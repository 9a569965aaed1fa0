// The no-surface visual parity probe's judgement of a capture.
#include "Probes/Panel/NoSurfaceVisualParityProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(NoSurfaceVisualParity, NothingDrawnNeedsNoFillAndEveryOutsidePixelSeeThrough) {
    struct Case {
        NoSurfaceVisualParityProbe::SurfaceReading reading;
        bool drawnNothing;
    };
    const std::vector<Case> cases{
        {{false, 400, 400}, true},
        // One opaque pixel outside the items is a surface drawn there.
        {{false, 400, 399}, false},
        // A fill installed fails even over a see-through capture.
        {{true, 400, 400}, false},
        // A capture that is all items, or whose pixels could not be counted, shows nothing.
        {{false, 0, 0}, false},
        {{false, 400, std::nullopt}, false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(NoSurfaceVisualParityProbe::noSurfaceDrawn(testCase.reading),
                  testCase.drawnNothing);
    }
}

TEST(NoSurfaceVisualParity, DetailNamesThePictureAndItsCounts) {
    EXPECT_EQ(NoSurfaceVisualParityProbe::detail(900, 64, "/tmp/x/p.png", {false, 10, 10}),
              "wrote 900x64 to /tmp/x/p.png noSurfaceDrawn=true fillInstalled=false "
              "translucentOutside=10/10");
    EXPECT_EQ(NoSurfaceVisualParityProbe::detail(2, 1, "/p.png", {true, 2, std::nullopt}),
              "wrote 2x1 to /p.png noSurfaceDrawn=false fillInstalled=true "
              "translucentOutside=none/2");
}

} // namespace
} // namespace vorlane::probes
