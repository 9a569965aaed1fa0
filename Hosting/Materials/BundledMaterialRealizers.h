// The four realizers the built-in material extension registers, drawn on this desktop from the
// theme's palette and what lies behind the bar: Frosted is the window background color let
// partly through over what is behind the bar, blurred; Liquid Glass is what is behind the bar
// blurred lightly with its colors strengthened, under a faint light with a bright edge that
// follows the panel's rounding; System Solid is the window background color opaque, read afresh
// on every apply so a theme change reaches the bar; No Surface draws nothing.
#pragma once

#include "Hosting/Materials/BarMaterialRealizer.h"
#include "Platform/Geometry/Color.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vorlane {

// The planted fault of the no-surface material: it draws the floor's fill like a solid surface.
inline constexpr std::string_view noSurfaceFloorFillFault = "no-surface-draws-floor-fill";
// The planted fault of the frosted material: it shows nothing of what is behind the bar, only
// its veil of the window colour.
inline constexpr std::string_view frostedShowsNothingBehindFault = "frosted-shows-nothing-behind";

// The theme's window background color now.
using SurfacePalette = std::function<platform::SRGBColor()>;

namespace BundledMaterialRealizers {

// How much of the palette color a frosted surface lays over what is behind it.
inline constexpr double frostedAlpha = 0.72;
// What a frosted surface shows of what is behind it.
inline constexpr SurfaceBackdrop frostedBackdrop{20.0, 1.1, std::nullopt, 0.0, std::nullopt, 0.0};
// A glass surface's light over what is behind it, its edge and its sheen; the corner radius
// follows the panel's.
inline constexpr platform::SRGBColor glassFill{1.0, 1.0, 1.0, 0.12};
inline constexpr SurfaceBackdrop glassBackdrop{6.0,
                                               1.6,
                                               platform::SRGBColor{1.0, 1.0, 1.0, 0.55},
                                               1.0,
                                               platform::SRGBColor{1.0, 1.0, 1.0, 0.1},
                                               0.0};

// Frosted, Liquid Glass, System Solid and No Surface, in that order. Main thread.
std::vector<std::shared_ptr<BarMaterialRealizer>> make(SurfacePalette palette);

} // namespace BundledMaterialRealizers

} // namespace vorlane
