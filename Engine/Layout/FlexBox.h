// The flex box tree in which the inside of a bar item is laid out: a box holds children along
// its main axis, each child a nested box or a leaf. Children's content lives in shared immutable
// storage, so copying a box or a whole tree copies references only, and a copy is changed by
// replacing content, never through another copy.
#pragma once

#include "Engine/Layout/Axis.h"
#include "Engine/Layout/CrossAlign.h"
#include "Engine/Layout/FlexPadding.h"
#include "Engine/Layout/Leaf.h"
#include "Engine/Layout/MainAlign.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

struct FlexBox;

// What a child holds: a nested box or a leaf.
class FlexContent {
public:
    // The cases in declaration order; the index is what hashing feeds in first.
    using Case = std::variant<FlexBox, Leaf>;

    // An empty box: a row without gap, padding or children, aligned and justified at the start.
    FlexContent();

    static FlexContent box(FlexBox box);
    static FlexContent leaf(Leaf leaf);

    // These are defined below, once FlexBox is complete.
    const Case& value() const;
    template <class C> bool is() const;
    template <class C> const C* as() const;
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const;

    // Same case and equal payloads.
    bool operator==(const FlexContent& other) const;
    std::size_t hash() const;

private:
    explicit FlexContent(std::shared_ptr<const Case> node) : node_(std::move(node)) {}

    std::shared_ptr<const Case> node_; // never null
};

// One child of a box: its share of leftover main space (none at zero or less) and its content.
struct FlexChild {
    double grow = 0;
    FlexContent content;

    // Numerically (0 equals -0), then the content.
    bool operator==(const FlexChild&) const = default;
    std::size_t hash() const;
};

struct FlexBox {
    Axis direction = Axis::row;
    // Space between neighbouring children along the main axis, in points.
    double gap = 0;
    FlexPadding padding;
    // Applies to every child of this box.
    CrossAlign align = CrossAlign::start;
    // Applies to the children as a group.
    MainAlign justify = MainAlign::start;
    // In order along the main axis; may be empty.
    std::vector<FlexChild> children;

    // Field by field; numbers numerically, children element by element.
    bool operator==(const FlexBox&) const = default;
    // Fields in order, the children as their count then each child; zero and negative zero
    // hash alike.
    std::size_t hash() const;
};

inline const FlexContent::Case& FlexContent::value() const {
    return *node_;
}

template <class C> bool FlexContent::is() const {
    return std::holds_alternative<C>(*node_);
}

template <class C> const C* FlexContent::as() const {
    return std::get_if<C>(node_.get());
}

template <class Visitor> decltype(auto) FlexContent::visit(Visitor&& visitor) const {
    return std::visit(std::forward<Visitor>(visitor), *node_);
}

// {"box":{"_0":<box>}} or {"leaf":{"_0":<leaf>}}; reading needs exactly one of the two case
// members (others do not count), else typeMismatch on FlexContent "Invalid number of keys found,
// expected one.".
nlohmann::json toJson(const FlexContent& value);
void fromJson(const platform::JsonReader& reader, FlexContent& out);

// {"grow":..,"content":..}; both written and required.
nlohmann::json toJson(const FlexChild& value);
void fromJson(const platform::JsonReader& reader, FlexChild& out);

// {"direction":..,"gap":..,"padding":..,"align":..,"justify":..,"children":[..]}; all six written
// and required, other members ignored. Writing a non-finite number throws
// platform::EncodingError.
nlohmann::json toJson(const FlexBox& value);
void fromJson(const platform::JsonReader& reader, FlexBox& out);

} // namespace vorlane

template <> struct std::hash<vorlane::FlexContent> {
    std::size_t operator()(const vorlane::FlexContent& value) const { return value.hash(); }
};

template <> struct std::hash<vorlane::FlexChild> {
    std::size_t operator()(const vorlane::FlexChild& value) const { return value.hash(); }
};

template <> struct std::hash<vorlane::FlexBox> {
    std::size_t operator()(const vorlane::FlexBox& value) const { return value.hash(); }
};
