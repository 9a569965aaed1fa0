// The canvas capture probe's taint and read-back leg (g), on a canvas page of its own over a
// scratch store: an image and a playing video drawn into the media canvas leave the page able to
// read its own pixels back, and read-backs of the composited page differ from the floor colour
// alone once the image, and once the video, is drawn. It puts the panel's background surface back
// as it found it and removes its folder; it prints nothing and never ends the process.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/BarMedia/CanvasLegBench.h"

#include <memory>
#include <string_view>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// The page the leg loads, and the asset URLs it pushes: it followed by a hash.
inline constexpr std::string_view taintLegBaseURL = "vorlane-asset://bar-media-canvas-taint-leg/";
// Hashed, never stored: a push of it is refused, and the page draws its floor alone.
inline constexpr std::string_view taintLegFloorText = "leg-g floor baseline";
// The failure detail of a taint check that never had a picture of the kind to draw.
inline constexpr std::string_view noVideoFrameToDraw = "no video frame to draw";
inline constexpr std::string_view noImageToDraw = "no image to draw";

// The leg over a bench (tests give their own).
platform::Task<LegCriterionList> canvasTaintAndReadbackLeg(std::shared_ptr<CanvasLegBench> bench);

// The leg on the fixture bar, as the run calls it.
// The panel (the kit's, made from the probe's run) is only handed on: the leg takes no reading
// off the screen.
platform::Task<LegCriterionList>
runCanvasTaintAndReadbackLeg(std::shared_ptr<BarController> controller, PanelOnScreen panel);

} // namespace vorlane::probes
