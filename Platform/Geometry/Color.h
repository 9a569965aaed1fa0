// A colour in the sRGB space with straight (not premultiplied) alpha.
#pragma once

#include <cstddef>
#include <functional>

namespace vorlane::platform {

// Components are nominally 0 to 1, but the type keeps whatever it is given: callers clamp where
// their rules say so (through clampToBand). Alpha defaults to opaque so that a colour written
// with three components is visible.
struct SRGBColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    bool operator==(const SRGBColor&) const = default;
};

} // namespace vorlane::platform

// Hashing agrees with the exact equality above.
template <> struct std::hash<vorlane::platform::SRGBColor> {
    std::size_t operator()(const vorlane::platform::SRGBColor& color) const noexcept;
};
