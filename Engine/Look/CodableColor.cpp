// Colours: hashing that agrees with floating-point equality, the JSON object form and the
// comma-separated settings token.
#include "Engine/Look/CodableColor.h"

#include "Platform/Numbers/Hash.h"
#include "Platform/Text/NumberText.h"

#include <array>
#include <cmath>

namespace vorlane {

// Splits at commas and parses each piece as it is found, so the first bad piece ends the read.
// "1,0,0" stops with count 3 and gives no colour; "1,0,0,1," has an empty fifth piece after its
// last comma and gives none either.
std::optional<CodableColor> CodableColor::fromSettingsToken(std::string_view token) {
    std::array<double, 4> components{};
    std::size_t count = 0;
    std::size_t pieceStart = 0;
    while (true) {
        const std::size_t comma = token.find(',', pieceStart);
        const std::string_view piece =
            token.substr(pieceStart, comma == std::string_view::npos ? std::string_view::npos
                                                                     : comma - pieceStart);
        // Tested before the piece is parsed or stored, which keeps components[count++] inside the
        // array: count is at most 3 when the store is reached.
        if (count == components.size()) {
            return std::nullopt; // a fifth piece
        }
        const auto number = platform::parseDouble(piece);
        if (!number || !std::isfinite(*number)) {
            return std::nullopt;
        }
        components[count++] = *number;
        if (comma == std::string_view::npos) {
            break;
        }
        pieceStart = comma + 1;
    }
    if (count != components.size()) {
        return std::nullopt;
    }
    return CodableColor{components[0], components[1], components[2], components[3]};
}

std::optional<CodableColor> CodableColor::from(const platform::ToolkitColor& color) {
    const auto srgb = color.toSRGB();
    // No colour is passed on as no colour rather than as black, so callers can tell a failed
    // conversion from a real one.
    if (!srgb) {
        return std::nullopt;
    }
    return CodableColor{srgb->red, srgb->green, srgb->blue, srgb->alpha};
}

std::string CodableColor::settingsToken() const {
    return platform::formatDouble(red) + "," + platform::formatDouble(green) + "," +
           platform::formatDouble(blue) + "," + platform::formatDouble(alpha);
}

std::size_t CodableColor::hash() const {
    return platform::hashValues(red, green, blue, alpha);
}

void fromJson(const platform::JsonReader& reader, CodableColor& out) {
    // Filled aside and assigned last: if a component is missing and the reader throws, out keeps
    // its earlier value.
    CodableColor color;
    color.red = reader.number("red");
    color.green = reader.number("green");
    color.blue = reader.number("blue");
    color.alpha = reader.number("alpha");
    out = color;
}

} // namespace vorlane
