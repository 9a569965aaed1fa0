// The four realizers the built-in material extension registers, drawn on this desktop as fills
// of the theme's palette: Frosted is the window background colour let partly through (no live
// blur of what is behind), System Solid that colour opaque, read afresh on every apply so a theme
// change reaches the bar, and No Surface draws nothing. Liquid Glass has nothing to draw with
// here: it answers for no key, so the adaptive default passes over it.
#pragma once

#include "Hosting/Materials/BarMaterialRealizer.h"
#include "Platform/Geometry/Color.h"

#include <functional>
#include <memory>
#include <vector>

namespace vorlane {

// The theme's window background colour now.
using SurfacePalette = std::function<platform::SRGBColor()>;

namespace BundledMaterialRealizers {

// How much of the palette colour a frosted surface lays over what is behind it.
inline constexpr double frostedAlpha = 0.72;

// Frosted, Liquid Glass, System Solid and No Surface, in that order. Main thread.
std::vector<std::shared_ptr<BarMaterialRealizer>> make(SurfacePalette palette);

} // namespace BundledMaterialRealizers

} // namespace vorlane
