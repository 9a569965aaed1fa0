// Reading a preview aspect from its stored text.
#include "Strategies/Towers/HoverTowerPreviewShape.h"

#include "Platform/Text/NumberText.h"

#include <cmath>

namespace vorlane {

std::optional<double> HoverTowerPreviewAspect::ratioValue() const {
    if (const auto* widthToHeight = std::get_if<0>(&value_)) {
        return *widthToHeight;
    }
    return std::nullopt;
}

std::optional<HoverTowerPreviewAspect> HoverTowerPreviewAspect::parse(std::string_view text) {
    if (text == autoToken) {
        return automatic();
    }
    if (text == screenToken) {
        return screen();
    }
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = platform::parseCFloatingPoint(text.substr(0, colon));
    const auto height = platform::parseCFloatingPoint(text.substr(colon + 1));
    if (!width || !height || !std::isfinite(*width) || !std::isfinite(*height) || !(*width > 0) ||
        !(*height > 0)) {
        return std::nullopt;
    }
    const double quotient = *width / *height;
    if (!(quotient >= ratioRange.lower && quotient <= ratioRange.upper)) {
        return std::nullopt;
    }
    return ratio(quotient);
}

} // namespace vorlane
