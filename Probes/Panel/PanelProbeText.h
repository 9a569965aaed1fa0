// How the panel checks write their readings: a number in the shortest fixed form that reads back
// to the same value, always with a fractional part (36 as "36.0", one half as "0.5"), and a
// rectangle as its x, y, width and height so written, in parentheses, ", " between.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <string>

namespace vorlane::probes {

std::string panelPointText(double value);
std::string panelRectText(const platform::Rect& rect);

} // namespace vorlane::probes
