// Posting a real pointer gesture off the main thread.
#include "Probes/Kit/RealPointerGesture.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/View.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
using platform::PostedPointerEvent;

constexpr int nudgeCount = 4;
constexpr double nudgeStep = 3;
constexpr int stepCount = 30;

// One thread, for as long as the process runs: a gesture blocks it while the main thread runs.
platform::Worker& gestureWorker() {
    static platform::WorkerPool* pool = new platform::WorkerPool(1);
    return *pool;
}

} // namespace

PointerDragTiming quickDragTiming() {
    return {50ms, 50ms, 20ms, 30ms, 450ms};
}

PointerDragTiming settledDragTiming() {
    return {250ms, 250ms, 60ms, 30ms, 450ms};
}

std::vector<PointerGestureStep> leftDragSteps(platform::Point start, platform::Point end,
                                              const PointerDragTiming& timing) {
    std::vector<PointerGestureStep> steps;
    steps.push_back({PostedPointerEvent::moved, start, timing.afterMove});
    steps.push_back({PostedPointerEvent::leftDown, start, timing.afterPress});
    const double toward = start.x > end.x ? -nudgeStep : nudgeStep;
    for (int nudge = 1; nudge <= nudgeCount; ++nudge) {
        steps.push_back(
            {PostedPointerEvent::moved, {start.x + toward * nudge, start.y}, timing.afterNudge});
    }
    for (int step = 1; step <= stepCount; ++step) {
        const double share = static_cast<double>(step) / stepCount;
        steps.push_back({PostedPointerEvent::moved,
                         {start.x + (end.x - start.x) * share, start.y + (end.y - start.y) * share},
                         timing.afterStep});
    }
    steps.back().pauseAfter += timing.beforeRelease;
    steps.push_back({PostedPointerEvent::leftUp, end, platform::Duration::zero()});
    return steps;
}

platform::Task<void>
postPointerGesture(std::shared_ptr<platform::ThreadedPointerEventPoster> poster,
                   std::vector<PointerGestureStep> steps) {
    platform::assertMainThread("postPointerGesture");
    if (!poster) {
        co_return;
    }
    std::function<bool()> post = [poster, steps = std::move(steps)] {
        for (const auto& step : steps) {
            (void)poster->post(step.event, step.at);
            std::this_thread::sleep_for(step.pauseAfter);
        }
        return true;
    };
    (void)co_await platform::runOffMain(gestureWorker(), post);
}

platform::Task<PointerDragDelivery>
deliverPointerDrag(std::shared_ptr<platform::ThreadedPointerEventPoster> poster,
                   platform::Point start, platform::Point end, PointerDragTiming timing,
                   bool vertical) {
    platform::assertMainThread("deliverPointerDrag");
    PointerDragDelivery delivery;
    const auto along = [vertical](platform::Point point) { return vertical ? point.y : point.x; };
    delivery.planned = std::abs(along(end) - along(start));
    if (!poster) {
        co_return delivery;
    }
    const auto before = poster->pointerLocation();
    co_await postPointerGesture(poster, leftDragSteps(start, end, timing));
    const auto after = poster->pointerLocation();
    if (before) {
        (void)poster->post(PostedPointerEvent::moved, *before);
    }
    delivery.travelled = after ? std::abs(along(*after) - along(start)) : 0.0;
    co_return delivery;
}

std::optional<platform::Point> convertBarPointToDisplay(const platform::View& view,
                                                        platform::Point point,
                                                        const platform::Screens& screens) {
    const auto onScreen = view.convertToScreen(point);
    const auto all = screens.screens();
    if (!onScreen || all.empty()) {
        return std::nullopt;
    }
    return platform::Point{onScreen->x, all.front().frame.maxY() - onScreen->y};
}

std::optional<BarDisplayPoint> pixelAlignedBarPoint(const platform::View& view,
                                                    platform::Point point,
                                                    const platform::Screens& screens) {
    const auto display = convertBarPointToDisplay(view, point, screens);
    if (!display) {
        return std::nullopt;
    }
    const platform::Point whole{std::floor(display->x), std::floor(display->y)};
    // Display y runs down where the bar's runs up.
    return BarDisplayPoint{{point.x + (whole.x - display->x), point.y - (whole.y - display->y)},
                           whole};
}

} // namespace vorlane::probes
