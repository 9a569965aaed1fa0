// Pure geometry of the bar on its screen: which physical edge an orientation and cross side name,
// and where the bar's frame stands for a chrome configuration.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ResolvedChromeGeometry.h"
#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Layout/PhysicalEdge.h"
#include "Engine/Layout/ScreenMetrics.h"

namespace vorlane::BarGeometry {

// horizontal start: top, horizontal end: bottom, vertical start: left, vertical end: right.
PhysicalEdge physicalEdge(Orientation orientation, CrossSide crossSide);

// The bar's frame on `screen` (within its visible frame) for the configuration's orientation,
// cross side, sizing and edge inset, with the given thickness. A full-axis bar spans its edge;
// an inset above 0 moves it off the edge by the inset and shortens it by twice the inset (never
// below 0). A content-hugging bar is `contentExtent` long, at most the edge's length less twice
// the inset, centred along the edge and set off it by the inset. The cross alignment is the side
// opposite the configuration's cross side.
ResolvedChromeGeometry resolveChrome(const ChromeConfig& config, const ScreenMetrics& screen,
                                     double thickness, double contentExtent);

} // namespace vorlane::BarGeometry
