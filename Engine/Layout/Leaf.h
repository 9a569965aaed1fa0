// One drawable piece of a flex box tree: an image (with the size it asks for, if any), a text
// label, or a live view made by a named factory with the composed look that stands for it.
#pragma once

#include "Engine/Look/ImageRef.h"
#include "Engine/Look/RenderAttributes.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class Leaf {
public:
    struct Image {
        ImageRef image;
        // The extent the image asks for on both axes, in points.
        std::optional<double> size;
        bool operator==(const Image&) const = default;
    };
    struct Label {
        std::string text;
        bool operator==(const Label&) const = default;
    };
    struct LiveView {
        std::string factoryKey;
        // What stands for the view where the factory makes none.
        RenderAttributes fallback;
        bool operator==(const LiveView&) const = default;
    };

    // The cases in declaration order; the index is what hashing feeds in first.
    using Case = std::variant<Image, Label, LiveView>;

    // The empty label.
    Leaf() : case_(Label{}) {}

    static Leaf image(ImageRef image, std::optional<double> size = std::nullopt) {
        return Leaf(Image{std::move(image), size});
    }
    static Leaf label(std::string text) { return Leaf(Label{std::move(text)}); }
    static Leaf liveView(std::string factoryKey, RenderAttributes fallback) {
        return Leaf(LiveView{std::move(factoryKey), std::move(fallback)});
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case and equal payloads; sizes compare numerically (0 equals -0).
    bool operator==(const Leaf&) const = default;
    // The case index, then the payload; an optional size feeds 0 when absent, else 1 and the
    // number; zero and negative zero hash alike.
    std::size_t hash() const;

private:
    explicit Leaf(Case value) : case_(std::move(value)) {}

    Case case_;
};

// {"image":{"_0":<image>,"size":..}} ("size" only when present), {"label":{"_0":..}} or
// {"liveView":{"factoryKey":..,"fallback":<attributes>}}. Reading needs exactly one of the three
// case members (others do not count), else typeMismatch on Leaf "Invalid number of keys found,
// expected one."; a missing or null "size" reads as none, every other payload member is
// required. Writing a non-finite number throws platform::EncodingError.
nlohmann::json toJson(const Leaf& value);
void fromJson(const platform::JsonReader& reader, Leaf& out);

} // namespace vorlane

template <> struct std::hash<vorlane::Leaf> {
    std::size_t operator()(const vorlane::Leaf& value) const { return value.hash(); }
};
