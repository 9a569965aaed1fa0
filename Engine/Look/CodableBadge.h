// One badge of a bar item as its source or a decoration asks for it: the corner, whether a
// placeholder may stand in for its picture, its kind, what it carries and the looks it allows.
#pragma once

#include "Engine/Look/BadgeCorner.h"
#include "Engine/Look/BadgeLookDeclaration.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/ImageRef.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>

namespace vorlane {

// A set of badge kinds; kinds compare as exact texts.
using BadgeKinds = std::unordered_set<std::string>;

class CodableBadge {
public:
    // What a badge carries: a count or short text with the colour its source asks for, if any,
    // or a picture.
    class Value {
    public:
        struct Text {
            std::string text;
            std::optional<CodableColor> tint;
            bool operator==(const Text&) const = default;
        };
        struct Picture {
            ImageRef image;
            bool operator==(const Picture&) const = default;
        };

        // The cases in declaration order; the index is what hashing feeds in first.
        using Case = std::variant<Text, Picture>;

        // The empty text without tint.
        Value() : case_(Text{}) {}

        static Value text(std::string text, std::optional<CodableColor> tint = std::nullopt) {
            return Value(Text{std::move(text), std::move(tint)});
        }
        static Value picture(ImageRef image) { return Value(Picture{std::move(image)}); }

        const Case& value() const { return case_; }
        template <class C> bool is() const { return std::holds_alternative<C>(case_); }
        template <class C> const C* as() const { return std::get_if<C>(&case_); }
        template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
            return std::visit(std::forward<Visitor>(visitor), case_);
        }

        // The tint of a text; a picture has none.
        std::optional<CodableColor> tint() const;

        // Same case, then equal texts and tints, or equal image references.
        bool operator==(const Value&) const = default;
        std::size_t hash() const;

    private:
        explicit Value(Case value) : case_(std::move(value)) {}

        Case case_;
    };

    // A badge at the start-start corner, without fallback, of the empty kind, carrying the empty
    // text and allowing only the value look.
    CodableBadge() = default;
    CodableBadge(BadgeCorner corner, bool allowFallback, std::string kind, Value value,
                 BadgeLookDeclaration looks)
        : corner_(corner), allowFallback_(allowFallback), kind_(std::move(kind)),
          value_(std::move(value)), looks_(std::move(looks)) {}

    const BadgeCorner& corner() const { return corner_; }
    // Whether drawing may put a placeholder picture in place of the badge's picture.
    bool allowFallback() const { return allowFallback_; }
    // The identifier under which the user's per-kind choices are kept; may be empty.
    const std::string& kind() const { return kind_; }
    const Value& value() const { return value_; }
    const BadgeLookDeclaration& looks() const { return looks_; }

    bool operator==(const CodableBadge&) const = default;
    // main, cross, allowFallback, kind, the value, then the looks.
    std::size_t hash() const;

private:
    BadgeCorner corner_;
    bool allowFallback_ = false;
    std::string kind_;
    Value value_;
    BadgeLookDeclaration looks_;
};

// {"text":{"_0":..}} with "tint" only when there is one, or {"picture":{"_0":<image>}}; reading
// needs exactly one of the two case members (others do not count), else typeMismatch on Value
// "Invalid number of keys found, expected one."; a null "tint" reads as none.
nlohmann::json toJson(const CodableBadge::Value& value);
void fromJson(const platform::JsonReader& reader, CodableBadge::Value& out);

// {"corner":..,"allowFallback":..,"kind":..,"value":..,"looks":..}, all five always written.
// "corner", "allowFallback" and "value" are required; a missing or null "kind" reads as the empty
// kind and a missing or null "looks" as the value-only declaration.
nlohmann::json toJson(const CodableBadge& value);
void fromJson(const platform::JsonReader& reader, CodableBadge& out);

} // namespace vorlane

template <> struct std::hash<vorlane::CodableBadge::Value> {
    std::size_t operator()(const vorlane::CodableBadge::Value& value) const { return value.hash(); }
};

template <> struct std::hash<vorlane::CodableBadge> {
    std::size_t operator()(const vorlane::CodableBadge& value) const { return value.hash(); }
};
