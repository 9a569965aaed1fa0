// Fonts and text measuring. Sizes are layout points, which the kit draws as pixels at scale 1
// (never through a screen's dots per inch), so a measurement here is what a label draws.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <optional>
#include <string>

namespace vorlane::platform {

namespace fontweight {
constexpr int regular = 400;
constexpr int medium = 500;
constexpr int semibold = 600;
constexpr int bold = 700;
} // namespace fontweight

struct Font {
    std::string family;
    double size = 13.0; // points
    int weight = fontweight::regular;

    bool operator==(const Font&) const = default;
};

struct LineMetrics {
    double ascent = 0.0;
    double descent = 0.0;
    double leading = 0.0;

    bool operator==(const LineMetrics&) const = default;
};

class Fonts {
public:
    static constexpr double kSystemFontSize = 13.0;
    static constexpr double kSmallSystemFontSize = 11.0;

    // The desktop's interface font, or the one set by setSystemFamily, at a size and weight.
    static Font systemFont(double size, int weight = fontweight::regular);
    // A font by family name; absent when no installed (or added) font has that family.
    static std::optional<Font> named(const std::string& family, double size);
    static LineMetrics lineMetrics(const Font& font);
    // The width one line of text advances and its height (ascent plus descent), unrounded.
    static Size textSize(const std::string& text, const Font& font);
    // What a one-line label of that text and font needs: its fitting size.
    static Size labelFittingSize(const std::string& text, const Font& font);

    // Makes a family the system font's (empty restores the desktop's).
    static void setSystemFamily(std::string family);
    // Adds DejaVu Sans (fonts-dejavu-core) and makes it the system font, so measurements do
    // not depend on the desktop's fonts. False when the font file is missing.
    static bool useBundledFont();
};

} // namespace vorlane::platform
