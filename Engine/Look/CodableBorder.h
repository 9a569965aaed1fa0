// A border around an item: its colour and its width in points. Nothing clamps the width, so a
// zero or negative width is kept as given.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>

namespace vorlane {

struct CodableBorder {
    CodableColor color;
    double width = 0;

    // Equal colours and equal widths (0 equals -0).
    bool operator==(const CodableBorder&) const = default;
    // The colour's components, then the width; zero and negative zero hash alike.
    std::size_t hash() const;
};

// {"color":{..},"width":..}; both written, both required. Writing a non-finite component or
// width throws platform::EncodingError.
nlohmann::json toJson(const CodableBorder& value);
void fromJson(const platform::JsonReader& reader, CodableBorder& out);

} // namespace vorlane

template <> struct std::hash<vorlane::CodableBorder> {
    std::size_t operator()(const vorlane::CodableBorder& value) const { return value.hash(); }
};
