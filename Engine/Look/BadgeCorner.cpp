// Badge corners: the settings token, hashing and the JSON forms of a corner and an axis end.
#include "Engine/Look/BadgeCorner.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Numbers/Hash.h"

#include <array>
#include <span>

namespace vorlane {

namespace {

// In case order, so a case's position is its enumerator's value.
constexpr std::array<std::string_view, 2> kAxisEndNames{"start", "end"};

std::optional<BadgeCorner::AxisEnd> parseAxisEnd(std::string_view text) {
    for (std::size_t index = 0; index < kAxisEndNames.size(); ++index) {
        if (text == kAxisEndNames[index]) {
            return static_cast<BadgeCorner::AxisEnd>(index);
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view caseName(BadgeCorner::AxisEnd value) {
    return kAxisEndNames.at(static_cast<std::size_t>(value));
}

std::string BadgeCorner::settingsToken() const {
    return std::string(caseName(main)) + "-" + std::string(caseName(cross));
}

std::optional<BadgeCorner> BadgeCorner::fromSettingsToken(std::string_view token) {
    const std::size_t dash = token.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = token.substr(dash + 1);
    if (rest.find('-') != std::string_view::npos) {
        return std::nullopt; // three or more pieces
    }
    const auto main = parseAxisEnd(token.substr(0, dash));
    const auto cross = parseAxisEnd(rest);
    if (!main || !cross) {
        return std::nullopt;
    }
    return BadgeCorner{*main, *cross};
}

std::size_t BadgeCorner::hash() const {
    return platform::hashValues(static_cast<std::size_t>(main), static_cast<std::size_t>(cross));
}

nlohmann::json toJson(BadgeCorner::AxisEnd value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, BadgeCorner::AxisEnd& out) {
    const auto found = reader.readCase("AxisEnd", std::span<const std::string_view>(kAxisEndNames));
    out = static_cast<BadgeCorner::AxisEnd>(found.index);
}

nlohmann::json toJson(const BadgeCorner& value) {
    return nlohmann::json{{"main", toJson(value.main)}, {"cross", toJson(value.cross)}};
}

void fromJson(const platform::JsonReader& reader, BadgeCorner& out) {
    BadgeCorner corner;
    corner.main = decodeMember<BadgeCorner::AxisEnd>(reader, "main");
    corner.cross = decodeMember<BadgeCorner::AxisEnd>(reader, "cross");
    out = corner;
}

} // namespace vorlane
