// The capture probes' frame collector, measure line and the windows they never take.
#include "Probes/Kit/CaptureProbeKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vorlane::probes {
namespace {

platform::CapturedImage frameOf(int width, int height, std::uint8_t fill) {
    return {width, height,
            std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4, fill)};
}

TEST(FrameCollectorTest, HoldsTheFirstOfFramesDeliveredBackToBack) {
    auto collector = FrameCollector::make();
    EXPECT_FALSE(collector->holdsFrame());
    EXPECT_EQ(collector->image(), std::nullopt);
    collector->offer(frameOf(2, 2, 7));
    collector->offer(frameOf(3, 1, 9));
    EXPECT_TRUE(collector->holdsFrame());
    EXPECT_EQ(collector->image(), frameOf(2, 2, 7));
}

TEST(FrameCollectorTest, AFrameWithoutPixelsLeavesItWaitingForTheNext) {
    const platform::CapturedImage unusable[] = {
        {},
        {0, 4, {}},
        {2, 2, std::vector<std::uint8_t>(15, 1)}, // bytes short of its size
        {1, 1, std::vector<std::uint8_t>(8, 1)},  // bytes past it
        {-1, -1, std::vector<std::uint8_t>(4, 1)},
    };
    auto collector = FrameCollector::make();
    for (const auto& frame : unusable) {
        collector->offer(frame);
        EXPECT_FALSE(collector->holdsFrame()) << frame.width << "x" << frame.height;
    }
    collector->offer(frameOf(1, 1, 3));
    EXPECT_EQ(collector->image(), frameOf(1, 1, 3));
}

TEST(FrameCollectorTest, ItsSinkHandsFramesOnWhileItLivesAndDropsThemAfter) {
    auto collector = FrameCollector::make();
    auto sink = collector->sink();
    sink->offer(frameOf(1, 2, 5));
    EXPECT_EQ(collector->image(), frameOf(1, 2, 5));

    std::weak_ptr<FrameCollector> gone = collector;
    collector.reset();
    EXPECT_TRUE(gone.expired()) << "the sink must not keep the collector";
    sink->offer(frameOf(1, 1, 1)); // nothing to hand it to, and no crash
}

TEST(FrameCollectorTest, FramesRacingFromManyThreadsLeaveExactlyOneOfThemHeld) {
    for (int round = 0; round < 20; ++round) {
        auto collector = FrameCollector::make();
        std::atomic<bool> go{false};
        std::vector<std::thread> streams;
        for (int index = 0; index < 4; ++index) {
            streams.emplace_back([&, index] {
                while (!go.load()) {
                }
                for (int frame = 0; frame < 50; ++frame) {
                    collector->offer(frameOf(1, 1, std::uint8_t(index)));
                    // The probe reads while the streams still offer.
                    (void)collector->image();
                }
            });
        }
        go = true;
        for (auto& stream : streams) {
            stream.join();
        }
        const auto held = collector->image();
        ASSERT_TRUE(held);
        EXPECT_EQ(held->width, 1);
        ASSERT_EQ(held->rgba.size(), 4u);
        EXPECT_LT(held->rgba[0], 4);
        EXPECT_EQ(held->rgba, std::vector<std::uint8_t>(4, held->rgba[0]));
    }
}

TEST(CaptureMeasureTest, SumsAPictureUpInOneLine) {
    const struct {
        CaptureMeasure measure;
        std::string text;
    } cases[] = {
        {{1280, 800, 0.5, 12.34, 9}, "1280x800 alpha=0.500 variance=12.3 distinct=9"},
        {{0, 0, 0, 0, 0}, "0x0 alpha=0.000 variance=0.0 distinct=0"},
        {{1, 2, 1, 1234.56, 65536}, "1x2 alpha=1.000 variance=1234.6 distinct=65536"},
        {{3, 3, 0.1234, 0.04, 1}, "3x3 alpha=0.123 variance=0.0 distinct=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.measure.text(), c.text);
    }
}

TEST(SystemWindowOwnersTest, NamesTheDesktopsOwnWindowTypesAndOurProgram) {
    const std::set<std::string> expected = {
        "dock",    "desktop", "notification",  "splash",     "toolbar",
        "Vorlane", "menu",    "dropdown_menu", "popup_menu",
    };
    EXPECT_EQ(systemWindowOwners(), expected);
    EXPECT_EQ(&systemWindowOwners(), &systemWindowOwners());
    EXPECT_FALSE(systemWindowOwners().contains("normal"));
    EXPECT_FALSE(systemWindowOwners().contains("vorlane"));
}

} // namespace
} // namespace vorlane::probes
