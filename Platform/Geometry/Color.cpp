// Hashing of sRGB colours.
#include "Platform/Geometry/Color.h"

#include "Platform/Numbers/Hash.h"

std::size_t std::hash<vorlane::platform::SRGBColor>::operator()(
    const vorlane::platform::SRGBColor& color) const noexcept {
    return vorlane::platform::hashValues(color.red, color.green, color.blue, color.alpha);
}
