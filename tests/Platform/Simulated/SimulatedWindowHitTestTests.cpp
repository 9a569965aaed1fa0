// The hit test of a stack someone else keeps: the topmost viewable window whose input region
// holds the point takes it, one passed over does not, and a point over none reads the root.
#include "Platform/Simulated/SimulatedWindowHitTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

constexpr std::uint64_t root = 1;

HitTestWindow window(std::uint64_t number, Rect frame,
                     std::optional<std::vector<Rect>> inputRegion = std::nullopt,
                     bool viewable = true) {
    return HitTestWindow{number, frame, viewable, std::move(inputRegion)};
}

struct Case {
    std::string name;
    std::vector<HitTestWindow> bottomFirst;
    Point point;
    std::optional<std::uint64_t> passingOver;
    std::optional<std::uint64_t> expected;
};

TEST(SimulatedWindowHitTestTest, ThePointGoesToTheTopmostWindowWhoseInputRegionHoldsIt) {
    const Rect area{{100, 100}, {200, 100}};
    const std::vector<Case> cases = {
        {"the upper of two", {window(10, area), window(11, area)}, {150, 150}, std::nullopt, 11},
        {"passed over, the lower", {window(10, area), window(11, area)}, {150, 150}, 11, 10},
        {"passing over the lower changes nothing",
         {window(10, area), window(11, area)},
         {150, 150},
         10,
         11},
        {"an empty input region lets the point through",
         {window(10, area), window(11, area, std::vector<Rect>{})},
         {150, 150},
         std::nullopt,
         10},
        {"outside the region's rectangles, through",
         {window(10, area), window(11, area, std::vector<Rect>{{{0, 0}, {40, 100}}})},
         {150, 150},
         std::nullopt,
         10},
        {"inside a region's rectangle, in its own coordinates",
         {window(10, area), window(11, area, std::vector<Rect>{{{0, 0}, {40, 100}}})},
         {120, 150},
         std::nullopt,
         11},
        {"a window not shown takes nothing",
         {window(10, area), window(11, area, std::nullopt, false)},
         {150, 150},
         std::nullopt,
         10},
        {"the far edge lies outside", {window(10, area)}, {300, 150}, std::nullopt, root},
        {"over no window, the root", {window(10, area)}, {50, 50}, std::nullopt, root},
        {"passing over the only window, the root", {window(10, area)}, {150, 150}, 10, root},
        {"passing over a window the stack does not hold",
         {window(10, area)},
         {150, 150},
         12,
         std::nullopt},
        {"a point that is not a number",
         {window(10, area)},
         {std::numeric_limits<double>::quiet_NaN(), 150},
         std::nullopt,
         std::nullopt},
    };
    for (const auto& testCase : cases) {
        SimulatedWindowHitTest hitTest(
            [&]() -> std::optional<std::vector<HitTestWindow>> { return testCase.bottomFirst; },
            root);
        EXPECT_EQ(hitTest.windowAt(testCase.point, testCase.passingOver), testCase.expected)
            << testCase.name;
    }
}

TEST(SimulatedWindowHitTestTest, AStackThatCannotBeReadAnswersNothing) {
    SimulatedWindowHitTest hitTest(
        []() -> std::optional<std::vector<HitTestWindow>> { return std::nullopt; }, root);
    EXPECT_EQ(hitTest.windowAt({150, 150}, std::nullopt), std::nullopt);
    EXPECT_EQ(hitTest.topLevelOf(10), std::nullopt);
}

TEST(SimulatedWindowHitTestTest, AListedWindowIsItsOwnTopLevelWindow) {
    std::vector<HitTestWindow> stack = {window(10, {{0, 0}, {10, 10}})};
    SimulatedWindowHitTest hitTest(
        [&]() -> std::optional<std::vector<HitTestWindow>> { return stack; }, root);
    EXPECT_EQ(hitTest.topLevelOf(10), 10u);
    EXPECT_EQ(hitTest.topLevelOf(11), std::nullopt);
    // The stack is read at each call: a window that came since is known.
    stack.push_back(window(11, {{0, 0}, {10, 10}}));
    EXPECT_EQ(hitTest.topLevelOf(11), 11u);
    EXPECT_EQ(hitTest.windowAt({5, 5}, std::nullopt), 11u);
}

} // namespace
} // namespace vorlane::platform
