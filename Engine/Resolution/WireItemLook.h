// The look of an item that crosses the runner link: the RenderSpec without its live
// view, which only the process that draws the bar can make.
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

class WireRenderSpec {
public:
    using Icon = RenderCase::Icon;
    using Composed = RenderCase::Composed;
    // A tree that holds no live-view leaf at any depth.
    using Box = RenderCase::Box;

    // The cases in declaration order; the index is what hashing feeds in first.
    using Case = std::variant<Icon, Composed, Box>;

    // Composed with the neutral attributes.
    WireRenderSpec() : case_(Composed{}) {}
    explicit WireRenderSpec(Case value) : case_(std::move(value)) {}

    static WireRenderSpec icon(ImageRef image, std::optional<std::string> title = std::nullopt) {
        return WireRenderSpec(Icon{std::move(image), std::move(title)});
    }
    static WireRenderSpec composed(RenderAttributes attributes) {
        return WireRenderSpec(Composed{std::move(attributes)});
    }
    // Does not look for live views; lowering a RenderSpec is what refuses them.
    static WireRenderSpec box(FlexBox box) { return WireRenderSpec(Box{std::move(box)}); }

    const Case& get() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    // The payload of case C, or nullptr for another case.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case and equal payloads.
    bool operator==(const WireRenderSpec&) const = default;
    // The case index, then the payload; an optional title feeds a presence marker before its
    // text.
    std::size_t hash() const;

private:
    Case case_;
};

// {"icon":{"_0":<image>,"title":..}} ("title" only when present), {"composed":{"_0":<attributes>}}
// or {"box":{"_0":<box>}}. Reading needs exactly one of the three case members (others do not
// count), else typeMismatch on WireRenderSpec "Invalid number of keys found, expected one."; a
// missing or null title reads as none, "_0" is required. Writing a non-finite number throws
// platform::EncodingError.
nlohmann::json toJson(const WireRenderSpec& value);
void fromJson(const platform::JsonReader& reader, WireRenderSpec& out);

} // namespace vorlane

template <> struct std::hash<vorlane::WireRenderSpec> {
    std::size_t operator()(const vorlane::WireRenderSpec& value) const { return value.hash(); }
};
