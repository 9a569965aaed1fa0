// The bar's own pixels as the panel surface and shadow probes picture them: the content view
// drawn over an opaque ground of the window background colour, so only what the bar draws itself
// (surface and items) shows, never the window server's shadow nor what lies behind the window.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Probes/Kit/PanelPixelMeasures.h"

#include <array>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BarController;
class BarPanelSubstrate;

namespace platform {
class View;
} // namespace platform

namespace probes {

// The view's drawing of its bounds at `scale`, its layer's background set to the window
// background colour for the drawing and put back after. Nothing, and the layer untouched, when
// the bounds have no width or no height. Main thread only.
std::optional<platform::Bitmap> viewPixels(platform::View& view, double scale);

// The panel's content view so drawn, at the panel's scale, as bytes the measures read.
std::optional<PixelRep> panelPixelsRep(const BarPanelSubstrate& panel);
std::optional<PixelRep> panelPixelsRep(const BarController& bar);

// The same drawing as a PNG's bytes.
std::optional<std::vector<std::uint8_t>> ownPixelsPNG(const BarPanelSubstrate& panel);
std::optional<std::vector<std::uint8_t>> ownPixelsPNG(const BarController& bar);

// How many of the panel's background pixels under its content bounds let what is behind show
// through; nothing without a content view, with empty bounds, or when the panel cannot vouch
// for those pixels.
std::optional<std::int64_t> backgroundTranslucency(const BarPanelSubstrate& panel);

// What the panel's own drawing of a surface filled with `color` looks like: a self-drawn
// surface of the content bounds, added to the content view for the drawing and removed after,
// read at its middle pixel as red, green and blue bytes. Nothing without a content view, with
// empty bounds or when nothing could be drawn.
std::optional<std::array<std::uint8_t, 3>> sampleSelfDrawnFill(const BarPanelSubstrate& panel,
                                                               const CodableColor& color);

// Why an installed background surface cannot be told apart by drawing the panel: a fill that is
// the window background colour is the drawing's own ground. Nothing for a surface that can be
// measured (none, no fill, any other fill).
std::optional<std::string> unmeasurableReason(const platform::View* surface);

} // namespace probes

} // namespace vorlane
