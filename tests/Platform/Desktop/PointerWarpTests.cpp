// A warp to a screen-space point reaches the window server mirrored about the first screen's top
// edge: x unchanged, nothing clamped, and nothing without a screen.
#include "Platform/Desktop/PointerWarp.h"
#include "Platform/Simulated/SimulatedPointer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

const Rect laptop{{0, 0}, {1440, 900}};

TEST(PointerWarpTest, TheSimulatedPointerLandsOnTheMirroredPoint) {
    struct Case {
        std::string name;
        std::vector<Rect> screens;
        Point screenPoint;
        std::optional<Point> landed; // none: the pointer did not move
    };
    const std::vector<Case> cases{
        {"100 above the bottom edge", {laptop}, {100, 100}, Point{100, 800}},
        {"the top row", {laptop}, {100, 900}, Point{100, 0}},
        {"the bottom row", {laptop}, {100, 0}, Point{100, 900}},
        {"above the first screen", {laptop}, {100, 1000}, Point{100, -100}},
        {"left of the first screen", {laptop}, {-250, 10}, Point{-250, 890}},
        {"fractions pass as given", {laptop}, {10.25, 899.5}, Point{10.25, 0.5}},
        {"only the first screen counts",
         {Rect{{0, 0}, {1280, 720}}, Rect{{1280, -300}, {1920, 1080}}},
         {2000, 100},
         Point{2000, 620}},
        {"a screen that does not start at 0", {Rect{{0, 40}, {800, 600}}}, {5, 40}, Point{5, 600}},
        {"no screen", {}, {100, 100}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedPointer pointer;
        warpCursorToScreenPoint(c.screenPoint.x, c.screenPoint.y, c.screens, pointer);
        EXPECT_EQ(pointer.location(), c.landed);
    }
}

TEST(PointerWarpTest, AWarpWithoutAScreenLeavesThePointerWhereTheLastOnePutIt) {
    SimulatedPointer pointer;
    warpCursorToScreenPoint(30, 40, {laptop}, pointer);
    ASSERT_EQ(pointer.location(), (Point{30, 860}));
    warpCursorToScreenPoint(500, 500, {}, pointer);
    EXPECT_EQ(pointer.location(), (Point{30, 860}));
    warpCursorToScreenPoint(500, 500, {laptop}, pointer);
    EXPECT_EQ(pointer.location(), (Point{500, 400}));
}

} // namespace
} // namespace vorlane::platform
