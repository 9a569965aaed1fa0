// Relative luminance, contrast ratios and compositing.
#include "Engine/Rendering/Contrast.h"

#include "Platform/Numbers/Clamp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlane::Contrast {

namespace {

double linearised(double channel) {
    if (channel <= 0.03928) {
        return channel / 12.92;
    }
    return std::pow((channel + 0.055) / 1.055, 2.4);
}

// Most channels come from 8-bit pixels, read as k / 255; the contrast pass reads hundreds of them
// per item, and a power per channel was most of its cost. Their linear values are kept, made by
// the same formula, so a channel that is exactly k / 255 gets the very number it would compute.
double linearisedChannel(double channel) {
    static const std::array<double, 256> eightBit = [] {
        std::array<double, 256> table{};
        for (int k = 0; k < 256; ++k) {
            table[std::size_t(k)] = linearised(k / 255.0);
        }
        return table;
    }();
    const double scaled = channel * 255.0;
    if (scaled >= 0.0 && scaled <= 255.0) {
        const int k = int(scaled + 0.5);
        if (k / 255.0 == channel) {
            return eightBit[std::size_t(k)];
        }
    }
    return linearised(channel);
}

} // namespace

double relativeLuminance(const CodableColor& color) {
    return 0.2126 * linearisedChannel(color.red) + 0.7152 * linearisedChannel(color.green) +
           0.0722 * linearisedChannel(color.blue);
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
