// The bar panel's corner shape for a chrome configuration on a screen edge.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Layout/PhysicalEdge.h"
#include "Engine/Surface/PanelCornerShape.h"

namespace vorlane {

// Radius thickness × roundness × 0.5 (roundness within 0 … 1, a negative or NaN thickness
// counted as 0), so roundness 1 turns the bar's ends into half circles; the configured logical
// corners resolved on the edge; the configured curve.
PanelCornerShape panelCornerShape(const ChromeConfig& config, double thickness, PhysicalEdge edge);

} // namespace vorlane
