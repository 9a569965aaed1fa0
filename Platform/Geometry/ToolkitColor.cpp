// Toolkit colours lowered into sRGB.
#include "Platform/Geometry/ToolkitColor.h"

#include <cmath>

namespace vorlane::platform {
namespace {

// The sRGB colour of a hue (degrees) at chroma `chroma`, raised by `lift` on every component.
SRGBColor fromHue(double hue, double chroma, double lift, double alpha) {
    const double wrapped = hue < 0 ? 0 : std::fmod(hue, 360.0);
    const double sector = wrapped / 60.0;
    const double second = chroma * (1 - std::fabs(std::fmod(sector, 2.0) - 1));
    double red = 0;
    double green = 0;
    double blue = 0;
    if (sector < 1) {
        red = chroma;
        green = second;
    } else if (sector < 2) {
        red = second;
        green = chroma;
    } else if (sector < 3) {
        green = chroma;
        blue = second;
    } else if (sector < 4) {
        green = second;
        blue = chroma;
    } else if (sector < 5) {
        red = second;
        blue = chroma;
    } else {
        red = chroma;
        blue = second;
    }
    return SRGBColor{red + lift, green + lift, blue + lift, alpha};
}

} // namespace

std::optional<SRGBColor> ToolkitColor::toSRGB() const {
    switch (model) {
    case Model::rgb:
        return SRGBColor{c0, c1, c2, alpha};
    case Model::hsv: {
        const double chroma = c2 * c1;
        return fromHue(c0, chroma, c2 - chroma, alpha);
    }
    case Model::hsl: {
        const double chroma = (1 - std::fabs(2 * c2 - 1)) * c1;
        return fromHue(c0, chroma, c2 - chroma / 2, alpha);
    }
    case Model::cmyk:
        return SRGBColor{(1 - c0) * (1 - c3), (1 - c1) * (1 - c3), (1 - c2) * (1 - c3), alpha};
    case Model::invalid:
        break;
    }
    return std::nullopt;
}

} // namespace vorlane::platform
