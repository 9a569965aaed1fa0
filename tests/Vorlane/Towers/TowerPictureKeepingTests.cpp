// What a tower keeps of a window's picture: the cell and the kept copy at the size the cell draws
// it (never the window's own size), held for the next openings however long after the last
// tower closed.
#include "tests/Vorlane/Towers/TowerCoordinatorTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::tower_test {
namespace {

class TowerPictureKeepingTest : public TowerFixture {
protected:
    // The terminal's windows at the size of a full-screen window.
    SourceItem screenSizedWindows(int count) {
        const SourceItem app = terminalWithWindows(count);
        for (int i = 1; i <= count; ++i) {
            desktop->setPicture(std::uint32_t(i), solidPicture(1920, 1080, 200, 10, 10));
        }
        return app;
    }
};

TEST_F(TowerPictureKeepingTest, TheCellAndTheKeptCopyHoldThePictureAtTheCellsSize) {
    const SourceItem app = screenSizedWindows(2);
    pointer = {120, 20};
    openFor(app);
    ASSERT_EQ(panel->updates.size(), 2u);
    ASSERT_EQ(realizer->targets.size(), 2u);
    for (std::size_t index = 0; index < 2; ++index) {
        const platform::Size target = realizer->targets[index];
        const auto& shown = panel->updates[index].second.bitmap();
        // Covering the target with the window's proportions: one side as the target's, the
        // other no shorter than the target's, far from the window's own 1920 x 1080.
        EXPECT_GE(shown.width, int(target.width)) << index;
        EXPECT_GE(shown.height, int(target.height)) << index;
        EXPECT_TRUE(shown.width <= int(target.width) + 1 || shown.height <= int(target.height) + 1)
            << index << ": " << shown.width << "x" << shown.height;
        EXPECT_LT(shown.width, 1920 / 2) << index;
        const auto kept =
            cache->lastGoodPixels(ItemIdentity{"window:org.term:" + std::to_string(index + 1)});
        ASSERT_TRUE(kept) << index;
        EXPECT_EQ(kept->width, shown.width) << index;
        EXPECT_EQ(kept->height, shown.height) << index;
    }
}

// The capture cache bounds the pictures it holds by its room alone: a tower opened again a
// minute after the last one closed paints the pictures shown last at once, before the captures
// it starts come back with the windows as they are now.
TEST_F(TowerPictureKeepingTest, ATowerOpenedAgainAMinuteLaterPaintsItsLastPicturesAtOnce) {
    const SourceItem app = screenSizedWindows(2);
    pointer = {120, 20};
    openFor(app);
    ASSERT_EQ(panel->updates.size(), 2u);
    tower->dismissTower();
    executor.runUntilIdle();

    executor.advanceBy(std::chrono::minutes(1));
    for (std::uint32_t number = 1; number <= 2; ++number) {
        desktop->setPicture(number, solidPicture(1920, 1080, 10, 200, 10));
    }
    desktop->setCaptureDelay(ms(100));
    panel->updates.clear();
    openFor(app);
    ASSERT_EQ(panel->presented.size(), 2u);
    for (const TowerChild& child : panel->presented) {
        SCOPED_TRACE(child.identity.token);
        EXPECT_FALSE(child.deferredContent);
        ASSERT_FALSE(child.image.isNull());
        EXPECT_EQ(platform::redOf(child.image.bitmap().pixel(0, 0)), 200);
    }
    EXPECT_TRUE(panel->updates.empty());
    // The captures it started then show the windows as they are now.
    executor.advanceBy(ms(100));
    ASSERT_EQ(panel->updates.size(), 2u);
    for (const auto& [token, image] : panel->updates) {
        EXPECT_EQ(platform::greenOf(image.bitmap().pixel(0, 0)), 200) << token;
    }
}

} // namespace
} // namespace vorlane::tower_test
