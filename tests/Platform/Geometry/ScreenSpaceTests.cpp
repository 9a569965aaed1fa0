// Converting between the toolkit's top-left global space and the system's bottom-left space on
// screens of different sizes and offsets.
#include "Platform/Geometry/ScreenSpace.h"

#include <gtest/gtest.h>

namespace vorlane::platform {
namespace {

TEST(ScreenSpace, ThePrimaryScreenStartsAtTheOrigin) {
    const Rect primaries[] = {
        {{0, 0}, {1440, 900}},
        {{1920, 200}, {2560, 1440}}, // right of a taller screen, lower than its top
        {{-1280, -300}, {1280, 1024}},
    };
    for (const auto& primary : primaries) {
        const ScreenSpace space(primary);
        EXPECT_EQ(space.toSystem(primary), (Rect{{0, 0}, primary.size}));
        // The toolkit's top left of the primary is the system's (0, height).
        EXPECT_EQ(space.toSystem(Point{primary.minX(), primary.minY()}),
                  (Point{0, primary.height()}));
        EXPECT_EQ(space.toToolkit(Point{0, 0}), (Point{primary.minX(), primary.maxY()}));
    }
}

TEST(ScreenSpace, OtherScreensKeepTheirSizeAndFlipAboutThePrimary) {
    // Primary 1920 × 1080 at the toolkit's origin; screens around it.
    const ScreenSpace space({{0, 0}, {1920, 1080}});
    const struct {
        const char* name;
        Rect toolkit;
        Rect system;
    } screens[] = {
        {"right, taller, top above the primary's",
         {{1920, -200}, {1600, 1400}},
         {{1920, -120}, {1600, 1400}}},
        {"left, shorter, level at the bottom",
         {{-1280, 56}, {1280, 1024}},
         {{-1280, 0}, {1280, 1024}}},
        {"above", {{300, -900}, {1440, 900}}, {{300, 1080}, {1440, 900}}},
        {"below", {{0, 1080}, {1920, 1200}}, {{0, -1200}, {1920, 1200}}},
    };
    for (const auto& screen : screens) {
        EXPECT_EQ(space.toSystem(screen.toolkit), screen.system) << screen.name;
        EXPECT_EQ(space.toToolkit(screen.system), screen.toolkit) << screen.name;
    }
    // A rectangle given from its other corner converts as its standard form.
    EXPECT_EQ(space.toSystem(Rect{{100, 300}, {-50, -100}}), (Rect{{50, 780}, {50, 100}}));
    EXPECT_TRUE(space.toSystem(Rect::null()).isNull());
    EXPECT_TRUE(space.toToolkit(Rect::null()).isNull());
}

TEST(ScreenSpace, WindowFramesCountFromThePrimarysTopLeft) {
    const ScreenSpace space({{1920, 200}, {2560, 1440}});
    const Rect window{{10, 20}, {300, 200}};
    EXPECT_EQ(space.windowFrameToToolkit(window), (Rect{{1930, 220}, {300, 200}}));
    EXPECT_EQ(space.toolkitToWindowFrame(space.windowFrameToToolkit(window)), window);
    // A window-frame rectangle is the system's flipped about the primary's height.
    const Rect system = space.toSystem(space.windowFrameToToolkit(window));
    EXPECT_EQ(system, (Rect{{10, 1440 - 220}, {300, 200}}));
}

} // namespace
} // namespace vorlane::platform
