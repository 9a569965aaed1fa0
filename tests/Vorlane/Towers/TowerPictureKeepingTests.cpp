// What a tower keeps of a window's picture: the cell and the kept copy at the size the cell draws
// it (never the window's own size), held for the next openings while towers keep opening, and
// let go a while after the last one closed.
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

TEST_F(TowerPictureKeepingTest, KeptPicturesGoAWhileAfterTheLastTowerClosedAndNotBefore) {
    const SourceItem app = screenSizedWindows(2);
    pointer = {120, 20};
    openFor(app);
    ASSERT_EQ(cache->heldPictureCount(), 2u);
    tower->dismissTower();
    executor.runUntilIdle();

    // Opened again before the delay: the kept pictures are shown, and held on from then.
    executor.advanceBy(TowerCoordinator::keptPictureLinger - std::chrono::seconds(5));
    ASSERT_EQ(cache->heldPictureCount(), 2u);
    openFor(app);
    EXPECT_FALSE(panel->presented.at(0).deferredContent);
    tower->dismissTower();
    executor.runUntilIdle();
    executor.advanceBy(TowerCoordinator::keptPictureLinger - std::chrono::seconds(1));
    EXPECT_EQ(cache->heldPictureCount(), 2u);

    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(cache->heldPictureCount(), 0u);
    // What the cache knew of the frames stays; the next opening captures the windows anew.
    EXPECT_EQ(cache->heldCount(), 2u);
    openFor(app);
    EXPECT_TRUE(panel->presented.at(0).deferredContent);
    EXPECT_EQ(cache->heldPictureCount(), 2u);
}

} // namespace
} // namespace vorlane::tower_test
