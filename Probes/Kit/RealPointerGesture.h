// Real pointer gestures over a fixture bar on the screen: mouse events posted to the window
// server as the user's, from a thread of their own so the main thread stays free to receive them
// and to run the drag they start, and the bar's points mapped to the server's coordinates.
#pragma once

#include "Platform/Desktop/PointerEvents.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Task.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorlane::platform {
class Screens;
class View;
} // namespace vorlane::platform

namespace vorlane::probes {

struct PointerGestureStep {
    platform::PostedPointerEvent event;
    platform::Point at;
    platform::Duration pauseAfter;

    bool operator==(const PointerGestureStep&) const = default;
};

// The pauses of a left-button drag: after the move to the start, after the press, after each of
// four 3-point nudges toward the end's side (which take the drag past the toolkit's threshold),
// after each of thirty even steps to the end, and before the release there.
struct PointerDragTiming {
    platform::Duration afterMove;
    platform::Duration afterPress;
    platform::Duration afterNudge;
    platform::Duration afterStep;
    platform::Duration beforeRelease;
};

// About 1.5 s in all, and about 2.1 s.
PointerDragTiming quickDragTiming();
PointerDragTiming settledDragTiming();

// The steps of one left-button drag from `start` to `end` (the window server's coordinates); a
// drag is a move with the button held. The nudges go toward smaller x when start x is greater
// than end x.
std::vector<PointerGestureStep> leftDragSteps(platform::Point start, platform::Point end,
                                              const PointerDragTiming& timing);

// Posts the steps one by one from a worker thread, blocking it for each pause, and resumes on the
// main executor once the last is out. An event that cannot be made is skipped.
platform::Task<void>
postPointerGesture(std::shared_ptr<platform::ThreadedPointerEventPoster> poster,
                   std::vector<PointerGestureStep> steps);

// How far one posted drag took the pointer, along the bar's main axis (y on a side edge, x
// otherwise), against how far it was meant to go; travelled is 0 when the pointer could not be
// read after it.
struct PointerDragDelivery {
    double planned = 0;
    double travelled = 0;
};

// Posts a left-button drag from `start` to `end` (leftDragSteps with `timing`), reads where the
// pointer ended, and puts the pointer back where it was before, when that could be read.
platform::Task<PointerDragDelivery>
deliverPointerDrag(std::shared_ptr<platform::ThreadedPointerEventPoster> poster,
                   platform::Point start, platform::Point end, PointerDragTiming timing,
                   bool vertical);

// A point in `view`'s bounds in the window server's coordinates: to the screen (bottom left of
// the primary, y up), then y measured down from the top of the first screen. None when the view
// is in no window or there is no screen.
std::optional<platform::Point> convertBarPointToDisplay(const platform::View& view,
                                                        platform::Point point,
                                                        const platform::Screens& screens);

// The same point moved to the nearest whole pixel at or before it on the display, with the bar
// point moved with it: the window server takes whole pixels only, and a gesture that means to
// land on a bar point lands there only when nothing is rounded on the way.
struct BarDisplayPoint {
    platform::Point bar;
    platform::Point display;
};
std::optional<BarDisplayPoint> pixelAlignedBarPoint(const platform::View& view,
                                                    platform::Point point,
                                                    const platform::Screens& screens);

} // namespace vorlane::probes
