// Relative luminance, contrast ratios and compositing.
#include "Engine/Rendering/Contrast.h"

#include "Platform/Numbers/Clamp.h"

#include <algorithm>
#include <cmath>

namespace vorlane::Contrast {

namespace {

double linearised(double channel) {
    if (channel <= 0.03928) {
        return channel / 12.92;
    }
    return std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const CodableColor& color) {
    return 0.2126 * linearised(color.red) + 0.7152 * linearised(color.green) +
           0.0722 * linearised(color.blue);
}

double ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double ratio(const CodableColor& a, const CodableColor& against) {
    return ratio(relativeLuminance(a), relativeLuminance(against));
}

CodableColor composited(const CodableColor& top, const CodableColor& bottom, double alpha) {
    const double a = platform::clampToBand(alpha, 0.0, 1.0);
    return CodableColor{top.red * a + bottom.red * (1 - a), top.green * a + bottom.green * (1 - a),
                        top.blue * a + bottom.blue * (1 - a), 1.0};
}

} // namespace vorlane::Contrast
