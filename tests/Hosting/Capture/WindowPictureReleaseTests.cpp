// How long the capture cache holds a window's picture: while it is stored or shown within the
// delay, and no longer; what is known of the frame outlives the picture.
#include "Hosting/Capture/WindowCaptureCache.h"

#include "Platform/Scheduling/ManualExecutor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

const CapturedFrame goodFrame{40, 30, true};

ItemIdentity windowItem(const std::string& name) {
    return ItemIdentity{"window:app:" + name};
}

WindowCaptureCache::Pixels pixelsOfWidth(int width) {
    auto image = std::make_shared<platform::CapturedImage>();
    image->width = width;
    image->height = 1;
    image->rgba.assign(static_cast<std::size_t>(width) * 4, 255);
    return image;
}

TEST(WindowPictureReleaseTest, APictureGoesOnlyOnceNeitherStoredNorShownForTheDelay) {
    // Each case: what happens to the item's picture at 30 s after its store at 0 s, and whether
    // a release at 70 s of pictures unshown for 45 s lets it go.
    struct Case {
        const char* name;
        bool shownAt30;
        bool storedAt30;
        bool readAt30;
        bool released;
    };
    const std::vector<Case> cases{
        {"untouched", false, false, false, true},
        {"shown again", true, false, false, false},
        {"stored again", false, true, false, false},
        // Reading what is held (the deferred content's look-up) is not drawing it.
        {"only looked up", false, false, true, true},
    };
    for (const Case& c : cases) {
        platform::ManualExecutor clock;
        WindowCaptureCache cache(clock, 4, 8);
        auto first = pixelsOfWidth(3);
        std::weak_ptr<const platform::CapturedImage> firstHeld = first;
        cache.storeGood(goodFrame, first, windowItem("a"));
        cache.storeGood(goodFrame, pixelsOfWidth(5), windowItem("b"));
        clock.advanceBy(30s);
        if (c.shownAt30) {
            EXPECT_EQ(cache.pixelsToShow(windowItem("a")), first) << c.name;
        }
        if (c.storedAt30) {
            cache.storeGood(goodFrame, first, windowItem("a"));
        }
        if (c.readAt30) {
            EXPECT_EQ(cache.lastGoodPixels(windowItem("a")), first) << c.name;
        }
        first.reset();
        clock.advanceBy(40s);
        // "b", stored at 0 s and never shown, goes in every case.
        EXPECT_EQ(cache.releasePicturesUnshownFor(45s), c.released ? 2u : 1u) << c.name;
        EXPECT_EQ(cache.lastGoodPixels(windowItem("b")), nullptr) << c.name;
        EXPECT_EQ(cache.lastGoodPixels(windowItem("a")) == nullptr, c.released) << c.name;
        // The cache held the last reference, so the picture's memory went with it.
        EXPECT_EQ(firstHeld.expired(), c.released) << c.name;
        // The frame is still known, so a tower still lays the cell out at the window's shape.
        EXPECT_EQ(cache.lastGood(windowItem("a")), goodFrame) << c.name;
        EXPECT_EQ(cache.heldCount(), 2u) << c.name;
        EXPECT_EQ(cache.heldPictureCount(), c.released ? 0u : 1u) << c.name;
    }
}

TEST(WindowPictureReleaseTest, AShownPictureIsHeldForTheDelayFromItsLastShowing) {
    platform::ManualExecutor clock;
    WindowCaptureCache cache(clock, 4, 8);
    cache.storeGood(goodFrame, pixelsOfWidth(3), windowItem("a"));
    for (int opening = 0; opening < 5; ++opening) {
        clock.advanceBy(40s);
        EXPECT_EQ(cache.releasePicturesUnshownFor(45s), 0u) << "opening " << opening;
        ASSERT_NE(cache.pixelsToShow(windowItem("a")), nullptr) << "opening " << opening;
    }
    clock.advanceBy(44s);
    EXPECT_EQ(cache.releasePicturesUnshownFor(45s), 0u);
    clock.advanceBy(1s);
    EXPECT_EQ(cache.releasePicturesUnshownFor(45s), 1u);
    EXPECT_EQ(cache.pixelsToShow(windowItem("a")), nullptr);
    // Stored anew, it is held again from then on.
    cache.storeGood(goodFrame, pixelsOfWidth(4), windowItem("a"));
    clock.advanceBy(44s);
    EXPECT_EQ(cache.releasePicturesUnshownFor(45s), 0u);
    EXPECT_EQ(cache.lastGoodPixels(windowItem("a"))->width, 4);
}

TEST(WindowPictureReleaseTest, AnEvictedPictureLeavesNoShowingTimeBehind) {
    platform::ManualExecutor clock;
    WindowCaptureCache cache(clock, 1, 1);
    cache.storeGood(goodFrame, pixelsOfWidth(3), windowItem("a"));
    cache.storeGood(goodFrame, pixelsOfWidth(4), windowItem("b"));
    EXPECT_EQ(cache.heldPictureCount(), 1u);
    // "a" was evicted with its picture: showing it finds nothing, and a store of "a" later is
    // timed from that store, not from the evicted one's.
    EXPECT_EQ(cache.pixelsToShow(windowItem("a")), nullptr);
    clock.advanceBy(50s);
    cache.storeGood(goodFrame, pixelsOfWidth(5), windowItem("a"));
    EXPECT_EQ(cache.releasePicturesUnshownFor(45s), 0u);
    EXPECT_EQ(cache.lastGoodPixels(windowItem("a"))->width, 5);
}

} // namespace
} // namespace vorlane
