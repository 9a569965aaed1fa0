// Contrast arithmetic of the accessibility guidelines: relative luminance of an sRGB colour, the
// contrast ratio of two luminances, and laying one colour over another.
#pragma once

#include "Engine/Look/CodableColor.h"

namespace vorlane::Contrast {

// The ratio text needs.
inline constexpr double textFloor = 4.5;
// The ratio a mark that is not text needs.
inline constexpr double nonTextFloor = 3.0;
// Applied to a mark's floor when a plate is solved for, so a plate is not cut to the bone.
inline constexpr double renderMargin = 1.1;
// The backdrop luminance at which black and white ink contrast alike: sqrt(1.05 * 0.05) - 0.05.
// Below it white ink contrasts more, above it black ink.
inline constexpr double inkCrossover = 0.17912878474779204;

// 0.2126 R + 0.7152 G + 0.0722 B of the linearised channels (c / 12.92 up to 0.03928, else
// ((c + 0.055) / 1.055)^2.4); alpha is ignored and components are used unclamped.
double relativeLuminance(const CodableColor& color);

// (lighter + 0.05) / (darker + 0.05), whichever order the luminances come in.
double ratio(double a, double b);

// The ratio of the two colours' luminances.
double ratio(const CodableColor& a, const CodableColor& against);

// `top` laid over `bottom` at `alpha` (clamped to 0...1, NaN as 0), channel by channel; the
// result is opaque, and neither input's own alpha takes part.
CodableColor composited(const CodableColor& top, const CodableColor& bottom, double alpha);

} // namespace vorlane::Contrast
