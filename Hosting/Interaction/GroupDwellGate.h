// The shipped hold times of group forming, in seconds: hovering a plain item before a new group
// forms, and hovering an existing group before the dragged item joins it.
#pragma once

namespace vorlane {

namespace GroupDwellGate {

inline constexpr double defaultCreateDwell = 1.0;
inline constexpr double defaultJoinDwell = 0.0;
// The band a configured hold time is clamped to.
inline constexpr double permittedDwellMinimum = 0.0;
inline constexpr double permittedDwellMaximum = 3.0;

} // namespace GroupDwellGate

} // namespace vorlane
