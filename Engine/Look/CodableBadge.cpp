// Badges: the value's cases, hashing, and the JSON forms of a badge, its value and its look
// declaration, whose reader repairs declarations that break the preferred-is-permitted rule.
#include "Engine/Look/CodableBadge.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Numbers/Hash.h"

#include <array>
#include <set>
#include <span>
#include <string_view>

namespace vorlane {

namespace {

constexpr std::array<std::string_view, 2> kValueCaseNames{"text", "picture"};

} // namespace

std::optional<CodableColor> CodableBadge::Value::tint() const {
    if (const auto* text = as<Text>()) {
        return text->tint;
    }
    return std::nullopt;
}

std::size_t CodableBadge::Value::hash() const {
    std::size_t seed = 0;
    platform::hashCombine(seed, case_.index());
    if (const auto* text = as<Text>()) {
        platform::hashCombine(seed, text->text);
        platform::hashCombine(seed, text->tint.has_value());
        if (text->tint) {
            platform::hashCombine(seed, *text->tint);
        }
    } else if (const auto* picture = as<Picture>()) {
        platform::hashCombine(seed, picture->image);
    }
    return seed;
}

std::size_t CodableBadge::hash() const {
    return platform::hashValues(corner_, allowFallback_, kind_, value_, looks_);
}

void fromJson(const platform::JsonReader& reader, CodableBadge::Value& out) {
    const auto found = reader.readCase("Value", std::span<const std::string_view>(kValueCaseNames));
    if (found.index == 0) {
        std::string text = found.payload.string("_0");
        auto tint = decodeOptionalMember<CodableColor>(found.payload, "tint");
        out = CodableBadge::Value::text(std::move(text), std::move(tint));
    } else {
        out = CodableBadge::Value::picture(decodeMember<ImageRef>(found.payload, "_0"));
    }
}

void fromJson(const platform::JsonReader& reader, CodableBadge& out) {
    auto corner = decodeMember<BadgeCorner>(reader, "corner");
    const bool allowFallback = reader.boolean("allowFallback");
    std::string kind = reader.optionalString("kind").value_or("");
    auto value = decodeMember<CodableBadge::Value>(reader, "value");
    auto looks = decodeOptionalMember<BadgeLookDeclaration>(reader, "looks")
                     .value_or(BadgeLookDeclaration());
    out = CodableBadge(corner, allowFallback, std::move(kind), std::move(value), std::move(looks));
}

} // namespace vorlane
