// When two origins are snapped to whole points, the length left between them differs from the
// unsnapped span; this gives the length that makes what is drawn match what was resolved.
#pragma once

namespace vorlane::PixelSnapCompensation {

// The tolerance between a drawn extent and its resolved extent, in points.
inline constexpr double drawnVersusResolvedTolerance = 1.0;

// span − round(leadingOrigin) − round(trailingOrigin), in that order, halves rounded away from
// zero.
double correctedTrailingWidth(double leadingOrigin, double trailingOrigin, double span);

} // namespace vorlane::PixelSnapCompensation
