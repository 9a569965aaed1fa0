// The cache of each item's last good picture: which frames it keeps, its capacity, the order it
// forgets in, and the throttle of stores from live streams.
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

// Exercises the cache with a manual executor that serves only as its clock, so time passes just
// when a test moves it. For each item the cache holds a frame record and, optionally, its pixels;
// a throttle stamp is kept separately and can exist for an item that is not held. Stores pass the
// throttle, if an interval is given, then the check for a good frame, and a new item may push out
// the oldest ones. Frames can also come from a capturer, here a scripted one.
const CapturedFrame good{40, 30, true};

// Equal names give equal identities, so a test can build the identity anew for each call and still
// reach the same entry.
ItemIdentity item(const std::string& name) {
    return ItemIdentity{"window:app:" + name};
}

// The width doubles as a label: a test stores picture(7) and later recognises it by a width of 7.
// The bytes match the size, four for each pixel.
WindowCaptureCache::Pixels picture(int width) {
    auto image = std::make_shared<platform::CapturedImage>();
    image->width = width;
    image->height = 1;
    image->rgba.assign(static_cast<std::size_t>(width) * 4, 255);
    return image;
}

class WindowCaptureCacheTest : public ::testing::Test {
protected:
    platform::ManualExecutor clock;
};

TEST_F(WindowCaptureCacheTest, CapacityFollowsTheLiveCountBetweenFloorAndCeiling) {
    struct Case {
        int live;
        int capacity;
    };
    // The numbers are the floor and the ceiling. Before any live count is reported the capacity is
    // the floor; a count of 3 is taken as it is, -5 becomes 2 and 10 becomes 3.
    WindowCaptureCache cache(clock, 2, 3);
    EXPECT_EQ(cache.capacity(), 2);
    for (const Case& c : std::vector<Case>{{0, 2}, {-5, 2}, {2, 2}, {3, 3}, {10, 3}}) {
        cache.trackLiveWindowCount(c.live);
        EXPECT_EQ(cache.capacity(), c.capacity) << "live " << c.live;
    }
}

TEST_F(WindowCaptureCacheTest, OnlyGoodFramesAreKeptAndABadOneNeverReplacesAGoodOne) {
    struct Case {
        CapturedFrame frame;
        bool good;
    };
    // Good means content and more than one pixel on both sides: 1 x 500 fails although it claims
    // content, 2 x 2 is the smallest that passes.
    const std::vector<Case> cases{{{1, 500, true}, false},  {{500, 1, true}, false},
                                  {{40, 30, false}, false}, {{0, 0, false}, false},
                                  {{2, 2, true}, true},     {{40, 30, true}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.frame.isGood(), c.good) << c.frame.width << "x" << c.frame.height;
        WindowCaptureCache cache(clock, 4, 8);
        cache.storeGood(c.frame, picture(3), item("a"));
        // The throttled store goes to an item of its own, so the stamp it leaves cannot be
        // confused with anything done to "a".
        cache.storeGood(c.frame, picture(3), item("b"), 5s);
        EXPECT_EQ(cache.heldCount(), c.good ? 2u : 0u);
        // The throttled store stamps the item whether or not the frame was kept.
        EXPECT_EQ(cache.throttleStampCount(), 1u);

        cache.storeGood(good, picture(7), item("a"));
        // For a bad frame neither part may change: the record stays the good one and the width
        // stays 7. A picture of 9 beside the old record would mean that the two had come apart.
        cache.storeGood(c.frame, picture(9), item("a"));
        EXPECT_EQ(cache.lastGood(item("a")), c.good ? c.frame : good);
        EXPECT_EQ(cache.lastGoodPixels(item("a"))->width, c.good ? 9 : 7);
    }
}

TEST_F(WindowCaptureCacheTest, TheOldestStoredGoesFirstAndRefreshingDoesNotReorder) {
    // No live count is reported, so the capacity is the floor of 2 and the third item already
    // pushes one out.
    WindowCaptureCache cache(clock, 2, 10);
    cache.storeGood(good, picture(1), item("A"), 5s);
    cache.storeGood(good, picture(2), item("B"));
    cache.storeGood(good, picture(3), item("C"));
    EXPECT_EQ(cache.heldCount(), 2u);
    EXPECT_EQ(cache.lastGood(item("A")), std::nullopt);
    EXPECT_EQ(cache.lastGoodPixels(item("A")), nullptr);
    EXPECT_EQ(cache.throttleStampCount(), 0u) << "the evicted item's throttle time goes with it";
    const CapturedFrame larger{80, 60, true};
    // Storing B again renews its contents but not its place. The order is still B, C, so D pushes
    // out B.
    cache.storeGood(good, picture(4), item("B"));
    cache.storeGood(larger, picture(5), item("D"));
    EXPECT_EQ(cache.lastGood(item("B")), std::nullopt) << "B was first stored before C";
    EXPECT_EQ(cache.lastGood(item("C")), good);
    EXPECT_EQ(cache.lastGood(item("D")), larger);
    EXPECT_EQ(cache.lastGoodPixels(item("D"))->width, 5);
}

TEST_F(WindowCaptureCacheTest, AShrunkCapacityEvictsTheSurplusOnTheNextNewItem) {
    WindowCaptureCache cache(clock, 1, 10);
    cache.trackLiveWindowCount(4);
    for (const char* name : {"a", "b", "c", "d"}) {
        cache.storeGood(good, nullptr, item(name));
    }
    cache.trackLiveWindowCount(2);
    EXPECT_EQ(cache.heldCount(), 4u) << "nothing goes while nothing new comes";
    // An item already held needs no room, so this store evicts nothing although four are held and
    // the capacity is 2.
    cache.storeGood(good, nullptr, item("b"));
    EXPECT_EQ(cache.heldCount(), 4u);
    // The fifth item brings the count down to 2 in one go: a, b and c leave, b despite its recent
    // refresh, and d and e remain.
    cache.storeGood(good, nullptr, item("e"));
    EXPECT_EQ(cache.heldCount(), 2u);
    EXPECT_TRUE(cache.lastGood(item("d")));
    EXPECT_TRUE(cache.lastGood(item("e")));
}

TEST_F(WindowCaptureCacheTest, AGoodFrameWithoutAPictureDropsTheHeldPicture) {
    WindowCaptureCache cache(clock, 4, 8);
    cache.storeGood(good, picture(3), item("a"));
    // The frame and its picture are replaced together. Keeping the old pixels here would show them
    // as belonging to the newer store.
    cache.storeGood(good, nullptr, item("a"));
    EXPECT_EQ(cache.lastGood(item("a")), good);
    EXPECT_EQ(cache.lastGoodPixels(item("a")), nullptr);
}

TEST_F(WindowCaptureCacheTest, AThrottledStoreGoesThroughOncePerInterval) {
    struct Step {
        platform::Duration at;
        int width;
        bool stored;
    };
    WindowCaptureCache cache(clock, 4, 8);
    const auto start = clock.now();
    int held = 0;
    // The interval counts from the last store let through. The refusal at 4900 ms does not restart
    // it, so 5000 ms passes, being exactly one interval after the first. 9999 ms is 4999 ms after
    // that and is refused.
    for (const Step& step : std::vector<Step>{
             {0ms, 10, true}, {4900ms, 11, false}, {5000ms, 12, true}, {9999ms, 13, false}}) {
        clock.advanceTo(start + step.at);
        cache.storeGood(CapturedFrame{step.width, 30, true}, picture(step.width), item("a"), 5s);
        if (step.stored) {
            held = step.width;
        }
        EXPECT_EQ(cache.lastGood(item("a"))->width, held) << "at " << step.at.count();
        EXPECT_EQ(cache.lastGoodPixels(item("a"))->width, held);
    }
    // The unthrottled store is never held back.
    cache.storeGood(CapturedFrame{14, 30, true}, nullptr, item("a"));
    // The clock still stands at 9999 ms, where a store with the interval has just been refused.
    EXPECT_EQ(cache.lastGood(item("a"))->width, 14);
}

TEST_F(WindowCaptureCacheTest, StampsOfItemsNeverHeldAreForgottenOnceTheyCannotThrottle) {
    WindowCaptureCache cache(clock, 4, 8);
    const CapturedFrame empty{40, 30, false};
    cache.storeGood(good, nullptr, item("held"), 5s);
    for (int index = 0; index < 100; ++index) {
        // These frames have no content, so their items are never held and eviction cannot clear
        // their stamps; another way of forgetting is needed.
        cache.storeGood(empty, nullptr, item("phantom " + std::to_string(index)), 5s);
    }
    EXPECT_EQ(cache.throttleStampCount(), 101u);
    clock.advanceBy(3s);
    cache.storeGood(empty, nullptr, item("recent"), 5s);
    clock.advanceBy(2s);
    // Now at 5 s the phantom stamps are a full interval old and go. That of "recent" is 2 s old
    // and stays, and "held" keeps its stamp, just as old as the phantoms', because its item is in
    // the cache.
    cache.storeGood(empty, nullptr, item("late"), 5s);
    // Left: the held item's stamp, the stamp of "recent" (3 s old, it still throttles) and the
    // new one.
    EXPECT_EQ(cache.throttleStampCount(), 3u);
    cache.storeGood(good, nullptr, item("recent"), 5s);
    EXPECT_EQ(cache.lastGood(item("recent")), std::nullopt) << "its stamp still holds it back";
    // At 8 s the stamp of "recent" is 5 s old, a full interval, and no longer holds the store
    // back.
    clock.advanceBy(3s);
    cache.storeGood(good, nullptr, item("recent"), 5s);
    EXPECT_EQ(cache.lastGood(item("recent")), good);
}

// Gives the answer set in next to every request, an empty one standing for a failed capture, and
// notes which items were asked for and in what order.
class ScriptedCapturer final : public WindowCapturing {
public:
    std::optional<CapturedFrame> next;
    std::vector<std::string> asked;

    std::optional<CapturedFrame> capture(const ItemIdentity& identity) override {
        asked.push_back(identity.token);
        return next;
    }
};

TEST_F(WindowCaptureCacheTest, AFreshGoodCaptureIsKeptWithoutTouchingThePicture) {
    // Without a capturer, frame() has only the held frame to give, or nothing for an unknown item.
    WindowCaptureCache plain(clock, 4, 8);
    plain.storeGood(good, picture(3), item("a"));
    EXPECT_EQ(plain.frame(item("a")), plain.lastGood(item("a")));
    EXPECT_EQ(plain.frame(item("b")), std::nullopt);

    auto capturer = std::make_shared<ScriptedCapturer>();
    WindowCaptureCache cache(clock, 4, 8, capturer);
    cache.storeGood(good, picture(3), item("a"));
    const CapturedFrame fresh{100, 80, true};
    capturer->next = fresh;
    EXPECT_EQ(cache.frame(item("a")), fresh);
    EXPECT_EQ(cache.lastGood(item("a")), fresh);
    // A fresh capture brings no pixels, so the older picture stays beside the new record. This
    // differs from storing a good frame with a null picture, which drops it.
    EXPECT_EQ(cache.lastGoodPixels(item("a"))->width, 3);
    EXPECT_EQ(cache.frame(item("new")), fresh);
    EXPECT_EQ(cache.lastGoodPixels(item("new")), nullptr);

    // Two ways to fail: no frame at all, and a 1 x 1 frame that is not good. Neither replaces what
    // is held, and neither is handed to the caller.
    for (const auto& failed : {std::optional<CapturedFrame>{},
                               std::optional<CapturedFrame>{CapturedFrame{1, 1, true}}}) {
        capturer->next = failed;
        EXPECT_EQ(cache.frame(item("a")), fresh) << "the held frame answers";
        EXPECT_EQ(cache.frame(item("missing")), std::nullopt);
    }
    // Every frame() call asks the capturer, even when a frame is held: two calls above and two in
    // each of the two rounds.
    EXPECT_EQ(capturer->asked.size(), 6u);
}

} // namespace
} // namespace vorlane
