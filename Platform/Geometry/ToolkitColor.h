// A colour as the desktop's toolkit keeps it: in one of its colour models, or no valid colour at
// all. The render model takes colours in sRGB only, so a toolkit colour is lowered into sRGB
// before it is drawn.
#pragma once

#include "Platform/Geometry/Color.h"

#include <optional>

namespace vorlane::platform {

struct ToolkitColor {
    enum class Model {
        // sRGB components, kept as they are even outside 0 to 1.
        rgb,
        // Hue in degrees (wrapping around 360; negative for no hue), saturation and value.
        hsv,
        // Hue in degrees as above, saturation and lightness.
        hsl,
        // Cyan, magenta, yellow and black.
        cmyk,
        // No colour: what the toolkit answers for a colour it could not make.
        invalid,
    };

    Model model = Model::invalid;
    // The model's components in the order its name gives them; the fourth only for cmyk.
    double c0 = 0;
    double c1 = 0;
    double c2 = 0;
    double c3 = 0;
    double alpha = 1;

    static ToolkitColor rgb(double red, double green, double blue, double alpha = 1) {
        return {Model::rgb, red, green, blue, 0, alpha};
    }
    static ToolkitColor hsv(double hue, double saturation, double value, double alpha = 1) {
        return {Model::hsv, hue, saturation, value, 0, alpha};
    }
    static ToolkitColor hsl(double hue, double saturation, double lightness, double alpha = 1) {
        return {Model::hsl, hue, saturation, lightness, 0, alpha};
    }
    static ToolkitColor cmyk(double cyan, double magenta, double yellow, double black,
                             double alpha = 1) {
        return {Model::cmyk, cyan, magenta, yellow, black, alpha};
    }
    static ToolkitColor invalid() { return {}; }

    // The same colour in sRGB with its alpha unchanged; none for an invalid colour.
    std::optional<SRGBColor> toSRGB() const;

    bool operator==(const ToolkitColor&) const = default;
};

} // namespace vorlane::platform
