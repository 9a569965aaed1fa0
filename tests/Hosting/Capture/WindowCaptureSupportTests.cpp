// Fresh frames of one window and the shrinking of a picture before the cache keeps it.
#include "Hosting/Capture/WindowCaptureSupport.h"

#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlane {
namespace {

using platform::CapturedImage;
using platform::SimulatedDesktop;

class WindowCaptureSupportTest : public test_support::ExecutorFixture {};

TEST_F(WindowCaptureSupportTest, TheProductionVariantComesFirst) {
    EXPECT_EQ(window_capture::configVariants[0], (platform::CaptureVariant{true, true}));
    EXPECT_EQ(window_capture::configVariants[1], (platform::CaptureVariant{false, false}));
}

TEST_F(WindowCaptureSupportTest, AFrameCarriesThePictureSizeAndWhetherItHoldsContent) {
    const auto desktop = SimulatedDesktop::create();
    desktop->addApplication(7, "org.example.seven");
    const auto window = desktop->addWindow({.pid = 7});
    const auto capture = [&] {
        return finish(
            window_capture::capturedFrame(desktop, window, window_capture::productionVariant));
    };
    desktop->setPicture(window, SimulatedDesktop::drawnPicture(120, 90));
    EXPECT_EQ(capture(), (CapturedFrame{120, 90, true}));
    desktop->setPicture(window, SimulatedDesktop::solidPicture(50, 40, 0, 0, 0, 0));
    EXPECT_EQ(capture(), (CapturedFrame{50, 40, false}));
    desktop->setPicture(window, std::nullopt);
    EXPECT_EQ(capture(), std::nullopt);
}

TEST_F(WindowCaptureSupportTest, NothingShrinkingHandsBackTheSamePicture) {
    const auto source =
        std::make_shared<const CapturedImage>(SimulatedDesktop::drawnPicture(100, 80));
    struct Target {
        int width;
        int height;
    };
    for (const Target& target : std::vector<Target>{
             {200, 160}, {0, 40}, {50, 0}, {100, 40}, {50, 80}, {120, 40}, {-1, -1}}) {
        EXPECT_EQ(window_capture::downscaledForCache(source, target.width, target.height), source)
            << target.width << "x" << target.height;
    }
}

TEST_F(WindowCaptureSupportTest, ShrinkingAveragesTheCoveredPixels) {
    // 4 x 2: two 2 x 2 blocks, the left one of four different greys, the right one half
    // transparent.
    auto source = std::make_shared<CapturedImage>();
    source->width = 4;
    source->height = 2;
    source->rgba = {10, 10, 10, 255, 20, 20, 20, 255, 200, 0, 0, 255, 0, 0, 0, 0,
                    30, 30, 30, 255, 41, 41, 41, 255, 200, 0, 0, 255, 0, 0, 0, 0};
    const auto shrunk = window_capture::downscaledForCache(source, 2, 1);
    ASSERT_NE(shrunk, source);
    EXPECT_EQ(shrunk->width, 2);
    EXPECT_EQ(shrunk->height, 1);
    EXPECT_EQ(shrunk->rgba, (std::vector<std::uint8_t>{25, 25, 25, 255, 100, 0, 0, 128}));

    const auto large =
        std::make_shared<const CapturedImage>(SimulatedDesktop::drawnPicture(800, 600));
    const auto small = window_capture::downscaledForCache(large, 240, 180);
    EXPECT_EQ(small->width, 240);
    EXPECT_EQ(small->height, 180);
    EXPECT_EQ(small->rgba.size(), 240u * 180u * 4u);
    EXPECT_TRUE(platform::hasRealContent(*small));
}

} // namespace
} // namespace vorlane
