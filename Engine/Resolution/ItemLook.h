// What an item source declares as the look of one bar item: a plain icon with an optional title,
// composed attributes, a live view made by a named factory with attributes to fall back on, or
// a complete flex box tree.
#pragma once

#include "Engine/Resolution/RenderCases.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class RenderSpec {
public:
    using Icon = RenderCase::Icon;
    using Composed = RenderCase::Composed;
    using LiveView = RenderCase::LiveView;
    using Box = RenderCase::Box;

    // The cases in declaration order; the index is what hashing feeds in first.
    using Case = std::variant<Icon, Composed, LiveView, Box>;

    // Composed with the neutral attributes.
    RenderSpec() : case_(Composed{}) {}
    explicit RenderSpec(Case value) : case_(std::move(value)) {}

    static RenderSpec icon(ImageRef image, std::optional<std::string> title = std::nullopt) {
        return RenderSpec(Icon{std::move(image), std::move(title)});
    }
    static RenderSpec composed(RenderAttributes attributes) {
        return RenderSpec(Composed{std::move(attributes)});
    }
    static RenderSpec liveView(std::string factoryKey, RenderAttributes fallback) {
        return RenderSpec(LiveView{std::move(factoryKey), std::move(fallback)});
    }
    static RenderSpec box(FlexBox box) { return RenderSpec(Box{std::move(box)}); }

    const Case& get() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case and equal payloads.
    bool operator==(const RenderSpec&) const = default;
    // The case index, then every payload field in order; an optional title feeds a presence
    // marker before its text.
    std::size_t hash() const;

private:
    Case case_;
};

// {"icon":{"_0":<image>,"title":..}} ("title" only when present), {"composed":{"_0":<attributes>}},
// {"liveView":{"factoryKey":..,"fallback":<attributes>}} or {"box":{"_0":<box>}}. Reading needs
// exactly one of the four case members (others do not count), else typeMismatch on RenderSpec
// "Invalid number of keys found, expected one."; a missing or null title reads as none, every
// other payload member is required. Writing a non-finite number throws platform::EncodingError.
nlohmann::json toJson(const RenderSpec& value);
void fromJson(const platform::JsonReader& reader, RenderSpec& out);

} // namespace vorlane

template <> struct std::hash<vorlane::RenderSpec> {
    std::size_t operator()(const vorlane::RenderSpec& value) const { return value.hash(); }
};
