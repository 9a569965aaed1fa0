// Badge corners: the settings token, hashing and the JSON forms of a corner and an axis end.
#include "Engine/Look/BadgeCorner.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Numbers/Hash.h"

namespace vorlane {

const platform::CaseNameTable<BadgeCorner::AxisEnd>& caseNameTable(BadgeCorner::AxisEnd) {
    // In declaration order, so a case's position is its enumerator's value.
    static const platform::CaseNameTable<BadgeCorner::AxisEnd> table("AxisEnd", {"start", "end"});
    return table;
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
    const auto& ends = caseNameTable(BadgeCorner::AxisEnd{});
    const auto main = ends.parse(token.substr(0, dash));
    const auto cross = ends.parse(rest);
    if (!main || !cross) {
        return std::nullopt;
    }
    return BadgeCorner{*main, *cross};
}

std::size_t BadgeCorner::hash() const {
    return platform::hashValues(static_cast<std::size_t>(main), static_cast<std::size_t>(cross));
}

void fromJson(const platform::JsonReader& reader, BadgeCorner& out) {
    BadgeCorner corner;
    corner.main = decodeMember<BadgeCorner::AxisEnd>(reader, "main");
    corner.cross = decodeMember<BadgeCorner::AxisEnd>(reader, "cross");
    out = corner;
}

} // namespace vorlane
