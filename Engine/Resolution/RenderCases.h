// The looks an item can ask for, one record per kind, shared by the RenderSpec and
// its wire form (which lacks the live view), with the hashing and JSON payload of each.
#pragma once

#include "Engine/Common/NestedEncoding.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Look/ImageRef.h"
#include "Engine/Look/RenderAttributes.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Numbers/Hash.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vorlane::RenderCase {

// An image with an optional title.
struct Icon {
    ImageRef image;
    std::optional<std::string> title;

    // The neutral attributes with the image and the title as caption: the icon as composed
    // attributes, as every step that rewrites attributes sees it.
    RenderAttributes attributes() const {
        RenderAttributes composed;
        composed.image = image;
        composed.label = title;
        return composed;
    }

    bool operator==(const Icon&) const = default;
};

struct Composed {
    RenderAttributes attributes;
    bool operator==(const Composed&) const = default;
};

// A view made when drawn by the factory registered under the key; the fallback stands for it
// where no such view is made.
struct LiveView {
    std::string factoryKey;
    RenderAttributes fallback;
    bool operator==(const LiveView&) const = default;
};

struct Box {
    FlexBox box;
    bool operator==(const Box&) const = default;
};

// Feeds every payload field in order; an optional title feeds a presence marker before its text.
void hashPayload(std::size_t& seed, const Icon& value);
void hashPayload(std::size_t& seed, const Composed& value);
void hashPayload(std::size_t& seed, const LiveView& value);
void hashPayload(std::size_t& seed, const Box& value);

// The object under the case's key: {"_0":<image>,"title":..} ("title" only when present),
// {"_0":<attributes>}, {"factoryKey":..,"fallback":<attributes>} or {"_0":<box>}. A non-finite
// number throws platform::EncodingError with the member's path.
nlohmann::json payloadJson(const Icon& value);
nlohmann::json payloadJson(const Composed& value);
nlohmann::json payloadJson(const LiveView& value);
nlohmann::json payloadJson(const Box& value);

// Reads the object under the case's key; a missing or null title reads as none, every other
// member is required.
void readPayload(const platform::JsonReader& payload, Icon& out);
void readPayload(const platform::JsonReader& payload, Composed& out);
void readPayload(const platform::JsonReader& payload, LiveView& out);
void readPayload(const platform::JsonReader& payload, Box& out);

// A look of the case variant `Variant` as an object whose one key is the case's name.
template <class Variant, std::size_t N>
platform::JsonFor<Variant> caseJson(const Variant& value,
                                    const std::array<std::string_view, N>& names) {
    const std::string_view name = names.at(value.index());
    return encodeNested(platform::CodingPathComponent::key(std::string(name)), [&] {
        return platform::caseObject(
            name, std::visit([](const auto& c) { return payloadJson(c); }, value));
    });
}

// Reads exactly one known case key (others do not count), else typeMismatch on `typeName` with
// "Invalid number of keys found, expected one.".
template <class Variant, std::size_t N>
Variant readCaseJson(const platform::JsonReader& reader, std::string_view typeName,
                     const std::array<std::string_view, N>& names) {
    const auto found = reader.readCase(typeName, std::span<const std::string_view>(names));
    Variant out;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((found.index == I ? readPayload(found.payload, out.template emplace<I>()) : void()), ...);
    }
    (std::make_index_sequence<std::variant_size_v<Variant>>());
    return out;
}

// The case's position, then its payload.
template <class Variant> std::size_t hashCase(const Variant& value) {
    std::size_t seed = 0;
    platform::hashCombine(seed, value.index());
    std::visit([&seed](const auto& c) { hashPayload(seed, c); }, value);
    return seed;
}

} // namespace vorlane::RenderCase
