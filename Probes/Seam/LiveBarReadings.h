// What the running bar's render pass and panel hold now, read as values: the hover rise the live
// chrome sets and the window the panel draws its content in. Main thread only.
#pragma once

#include "Hosting/Media/BarMediaFormats.h"
#include "Platform/Geometry/Geometry.h"

#include <optional>
#include <string>

namespace vorlane {

class BarController;

namespace inspection {

// The furthest the hover rise lifts an item, as the live chrome sets it; none when the hover
// effect is not the rise, or the bar renders through no coordinator.
std::optional<double> hoverRisePeakLift(const BarController& bar);
// What the bar draws of the background media the user picked; nothing chosen on a bar without
// the program's settings coordinator.
BarMediaSummary backgroundCanvasKind(const BarController& bar);
// The label of the canvas the watchdog suspended, while it is.
std::optional<std::string> suspendedCanvasLabel(const BarController& bar);
// The frame of the window the panel's content is drawn in, on the screen; none before it exists.
std::optional<platform::Rect> contentWindowFrame(const BarController& bar);

} // namespace inspection

} // namespace vorlane
