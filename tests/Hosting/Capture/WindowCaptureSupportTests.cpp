// Fresh frames of one window and the shrinking of a picture before the cache keeps it.
#include "Hosting/Capture/WindowCaptureSupport.h"

#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::CapturedImage;
using platform::SimulatedDesktop;

// Exercises the functions that turn a window into a captured frame, shrink a picture for the
// cache, and read sizes, counts and kinds of windows from the desktop. The captures are
// asynchronous and are run to their end through the fixture, while the other functions answer
// directly. Most tests build their own simulated desktop, so no state passes between them; window
// lists are filled with raw entries to reach values that ordinary scripted windows do not have.
class WindowCaptureSupportTest : public test_support::ExecutorFixture {};

TEST_F(WindowCaptureSupportTest, TheProductionVariantComesFirst) {
    // The positions matter, so both are pinned: the variant with both flags set is first, the one
    // with both clear second.
    EXPECT_EQ(window_capture::configVariants[0], (platform::CaptureVariant{true, true}));
    EXPECT_EQ(window_capture::configVariants[1], (platform::CaptureVariant{false, false}));
}

TEST_F(WindowCaptureSupportTest, AFrameCarriesThePictureSizeAndWhetherItHoldsContent) {
    const auto desktop = SimulatedDesktop::create();
    desktop->addApplication(7, "org.example.seven");
    const auto window = desktop->addWindow({.pid = 7});
    // Reads whatever picture the window has at the time of the call, so the same lambda serves all
    // three states below.
    const auto capture = [&] {
        return finish(
            window_capture::capturedFrame(desktop, window, window_capture::productionVariant));
    };
    desktop->setPicture(window, SimulatedDesktop::drawnPicture(120, 90));
    EXPECT_EQ(capture(), (CapturedFrame{120, 90, true}));
    desktop->setPicture(window, SimulatedDesktop::solidPicture(50, 40, 0, 0, 0, 0));
    // A blank picture is still a frame: its size is reported and only the content flag is false.
    // No value at all is kept for a capture that gave no picture.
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
    // Shrinking needs a positive target below the source on both sides. At 100 x 40 the width is
    // equal, and at 120 x 40 it is larger, so both leave the 100 x 80 source alone. The check
    // compares pointers, so an equal copy would fail it.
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
    // Each row of four pixels is one line of 16 bytes. The left block averages (10 + 20 + 30 + 41)
    // / 4 = 25.25, stored as 25. On the right, red is (200 + 0 + 200 + 0) / 4 = 100 and alpha 510
    // / 4 = 127.5, rounded up to 128. Transparent pixels count in the colour average like the
    // others.
    source->rgba = {10, 10, 10, 255, 20, 20, 20, 255, 200, 0, 0, 255, 0, 0, 0, 0,
                    30, 30, 30, 255, 41, 41, 41, 255, 200, 0, 0, 255, 0, 0, 0, 0};
    const auto shrunk = window_capture::downscaledForCache(source, 2, 1);
    ASSERT_NE(shrunk, source);
    EXPECT_EQ(shrunk->width, 2);
    EXPECT_EQ(shrunk->height, 1);
    EXPECT_EQ(shrunk->rgba, (std::vector<std::uint8_t>{25, 25, 25, 255, 100, 0, 0, 128}));

    const auto large =
        std::make_shared<const CapturedImage>(SimulatedDesktop::drawnPicture(800, 600));
    // Here a target pixel covers 800 / 240, about 3.33, source pixels each way, so unlike above
    // the blocks do not fall on whole pixels.
    const auto small = window_capture::downscaledForCache(large, 240, 180);
    EXPECT_EQ(small->width, 240);
    EXPECT_EQ(small->height, 180);
    EXPECT_EQ(small->rgba.size(), 240u * 180u * 4u);
    EXPECT_TRUE(platform::hasRealContent(*small));
}

using platform::Point;
using platform::Rect;
using platform::Size;
using platform::WindowListEntry;

// Marked as off screen, so every test using these entries also shows that being on screen is not
// required. The layer defaults to 0, the one that counts as ordinary.
WindowListEntry entry(std::optional<std::int64_t> number, std::optional<Rect> bounds,
                      std::optional<std::int64_t> layer = std::int64_t{0}) {
    WindowListEntry made;
    made.number = number;
    made.bounds = bounds;
    made.layer = layer;
    made.onScreen = false;
    return made;
}

// The origin is the same for all, so entries differ only in size.
Rect sized(double width, double height) {
    return Rect{Point{10.0, 20.0}, Size{width, height}};
}

TEST_F(WindowCaptureSupportTest, BoundsComeFromTheFirstEntryWithTheNumberOnScreenOrNot) {
    struct Case {
        const char* name;
        std::vector<WindowListEntry> entries;
        std::uint32_t asked;
        std::optional<Rect> bounds;
    };
    // The first entry with the number decides, even if it is unusable; a good one after it is not
    // consulted. 7 + 2^32 cut to 32 bits would be 7, so its 1 x 1 bounds would come back if the
    // number were not checked for range first. Any positive size will do here, even 0.5 x 0.5.
    const std::vector<Case> cases{
        {"an entry off screen is read", {entry(7, sized(300, 200))}, 7, sized(300, 200)},
        {"no entry has the number", {entry(7, sized(300, 200))}, 8, std::nullopt},
        {"zero width ends the lookup",
         {entry(7, sized(0, 200)), entry(7, sized(300, 200))},
         7,
         std::nullopt},
        {"missing bounds end the lookup",
         {entry(7, std::nullopt), entry(7, sized(300, 200))},
         7,
         std::nullopt},
        {"entries without a number or out of range are passed over",
         {entry(std::nullopt, sized(1, 1)),
          entry(std::int64_t{7} + (std::int64_t{1} << 32), sized(1, 1)), entry(-1, sized(1, 1)),
          entry(7, sized(0.5, 0.5))},
         7,
         sized(0.5, 0.5)},
        {"the largest number is in range",
         {entry(4294967295, sized(40, 30))},
         4294967295u,
         sized(40, 30)},
    };
    for (const Case& c : cases) {
        // A new desktop for each row, as the raw entries would otherwise pile up and an earlier
        // row's entry 7 would answer first.
        const auto desktop = SimulatedDesktop::create();
        for (const auto& listed : c.entries) {
            desktop->addRawWindowListEntry(listed);
        }
        EXPECT_EQ(window_capture::windowBounds(*desktop, c.asked), c.bounds) << c.name;
    }
    const auto unreadable = SimulatedDesktop::create();
    // The same entry is found in the table above, so here only the unreadable list can explain the
    // missing answer.
    unreadable->addRawWindowListEntry(entry(7, sized(300, 200)));
    unreadable->setWindowListReadable(false);
    EXPECT_EQ(window_capture::windowBounds(*unreadable, 7), std::nullopt);
}

TEST_F(WindowCaptureSupportTest, LiveWindowsAreOrdinaryEntriesLargerThanAPoint) {
    const auto desktop = SimulatedDesktop::create();
    desktop->addApplication(7, "org.example.seven");
    desktop->addDesktopSpace();
    const auto minimized = desktop->addWindow({.pid = 7});
    desktop->setMinimized(minimized, true);
    desktop->addWindow({.pid = 7});
    // Both sides must be strictly larger than one point: 2 x 2 counts, while 1 x 50 and 50 x 1 do
    // not. A missing layer is not taken for layer 0.
    for (const auto& listed : std::vector<WindowListEntry>{
             entry(20, sized(2, 2)),                 // counted
             entry(21, sized(1, 50)),                // too narrow
             entry(22, sized(50, 1)),                // too short
             entry(23, sized(50, 50), 3),            // another layer
             entry(24, sized(50, 50), std::nullopt), // no layer
             entry(25, std::nullopt),                // no bounds
             entry(std::nullopt, sized(50, 50)),     // counted: the number plays no part
         }) {
        desktop->addRawWindowListEntry(listed);
    }
    // The two scripted windows (the minimized one too) and two of the raw entries.
    EXPECT_EQ(window_capture::liveWindowCount(*desktop), 4);
    // An unreadable list gives 0, so a caller cannot tell it from a desktop without windows.
    desktop->setWindowListReadable(false);
    EXPECT_EQ(window_capture::liveWindowCount(*desktop), 0);
}

TEST_F(WindowCaptureSupportTest, OnlyTheStandardSubroleReadAsTextIsAStandardWindow) {
    const auto desktop = SimulatedDesktop::create();
    desktop->addApplication(7, "org.example.seven");
    desktop->addApplication(8, "org.example.eight");
    // No subrole is given here, and the simulated window then answers as a standard one; the
    // window without any subrole has to ask for that explicitly.
    const auto standard = desktop->addWindow({.pid = 7});
    const auto dialog = desktop->addWindow({.pid = 7, .subrole = std::string("AXDialog")});
    const auto bare = desktop->addWindow({.pid = 7, .subrole = std::nullopt});
    const auto unanswered = desktop->addWindow({.pid = 8});
    // The window of pid 8 is set up like the standard one, so its refusal comes from the
    // unanswered question and not from its subrole.
    desktop->setAccessibilityReadable(8, false);
    const auto element = [&](std::uint32_t number) { return desktop->windowElement(number); };
    EXPECT_TRUE(window_capture::isStandardWindow(*desktop, element(standard)));
    EXPECT_FALSE(window_capture::isStandardWindow(*desktop, element(dialog)));
    EXPECT_FALSE(window_capture::isStandardWindow(*desktop, element(bare)));
    EXPECT_FALSE(window_capture::isStandardWindow(*desktop, element(unanswered)));
    // An element made by default belongs to none of the windows above and is answered with false
    // too.
    EXPECT_FALSE(window_capture::isStandardWindow(*desktop, platform::AccessibilityElement{}));
}

} // namespace
} // namespace vorlane
