// A colour of the look and chrome model: four sRGB components with straight alpha, nominally
// 0 to 1 and never clamped, with a JSON form and a one-line text form for settings.
#pragma once

#include "Platform/Geometry/ToolkitColor.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct CodableColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // Reads "r,g,b,a": exactly four comma-separated pieces (empty pieces count), each wholly a
    // decimal number with nothing around it. Any other text gives no colour, and so does a piece
    // that is not finite ("nan", "inf"): such a colour could never be written to JSON again, so
    // the caller falls back as for a missing value instead.
    static std::optional<CodableColor> fromSettingsToken(std::string_view token);

    // The toolkit's colour as sRGB components, unchanged once converted; none when the toolkit's
    // colour cannot be converted.
    static std::optional<CodableColor> from(const platform::ToolkitColor& color);

    // "1.0,0.0,0.0,1.0": each component as the shortest text that reads back the same, whole
    // numbers with ".0", joined by commas without blanks.
    std::string settingsToken() const;

    // Floating-point equality of all four: 0 equals -0, and a NaN colour is unequal to itself.
    bool operator==(const CodableColor&) const = default;
    // Agrees with ==: zero and negative zero hash alike.
    std::size_t hash() const;
};

// {"red":..,"green":..,"blue":..,"alpha":..}; all four written, all four required. Writing a
// non-finite component throws platform::EncodingError.
nlohmann::json toJson(const CodableColor& value);
void fromJson(const platform::JsonReader& reader, CodableColor& out);

} // namespace vorlane

template <> struct std::hash<vorlane::CodableColor> {
    std::size_t operator()(const vorlane::CodableColor& value) const { return value.hash(); }
};
