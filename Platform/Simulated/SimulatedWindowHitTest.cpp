#include "Platform/Simulated/SimulatedWindowHitTest.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorlane::platform {

namespace {

bool takesPointerAt(const HitTestWindow& window, Point point) {
    if (!window.viewable || !window.frame.contains(point)) {
        return false;
    }
    if (!window.inputRegion) {
        return true;
    }
    const Point inside{point.x - window.frame.origin.x, point.y - window.frame.origin.y};
    return std::any_of(window.inputRegion->begin(), window.inputRegion->end(),
                       [&](const Rect& area) { return area.contains(inside); });
}

} // namespace

SimulatedWindowHitTest::SimulatedWindowHitTest(StackSource stack, std::uint64_t root)
    : stack_(std::move(stack)), root_(root) {}

std::optional<std::uint64_t>
SimulatedWindowHitTest::windowAt(Point displayPoint, std::optional<std::uint64_t> passingOver) {
    assertMainThread("SimulatedWindowHitTest.windowAt");
    if (!std::isfinite(displayPoint.x) || !std::isfinite(displayPoint.y)) {
        return std::nullopt;
    }
    const auto stack = stack_ ? stack_() : std::nullopt;
    if (!stack) {
        return std::nullopt;
    }
    if (passingOver && std::none_of(stack->begin(), stack->end(), [&](const HitTestWindow& w) {
            return w.window == *passingOver;
        })) {
        return std::nullopt;
    }
    for (auto top = stack->rbegin(); top != stack->rend(); ++top) {
        if (passingOver && top->window == *passingOver) {
            continue;
        }
        if (takesPointerAt(*top, displayPoint)) {
            return top->window;
        }
    }
    return root_;
}

std::optional<std::uint64_t> SimulatedWindowHitTest::topLevelOf(std::uint64_t window) {
    assertMainThread("SimulatedWindowHitTest.topLevelOf");
    const auto stack = stack_ ? stack_() : std::nullopt;
    if (!stack || std::none_of(stack->begin(), stack->end(),
                               [&](const HitTestWindow& w) { return w.window == window; })) {
        return std::nullopt;
    }
    return window;
}

} // namespace vorlane::platform
