// Space kept free inside a flex box's edges, in points, on the leading (lower-coordinate) and
// trailing sides of its main and cross axes. Any number is kept, negative ones included.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>

namespace vorlane {

struct FlexPadding {
    double leadingMain = 0;
    double trailingMain = 0;
    double leadingCross = 0;
    double trailingCross = 0;

    // Numerically, so 0 equals -0.
    bool operator==(const FlexPadding&) const = default;
    // The four numbers in order; zero and negative zero hash alike.
    std::size_t hash() const;
};

// {"leadingMain":..,"trailingMain":..,"leadingCross":..,"trailingCross":..}; all four written and
// required. Writing a non-finite number throws platform::EncodingError.
nlohmann::json toJson(const FlexPadding& value);
void fromJson(const platform::JsonReader& reader, FlexPadding& out);

} // namespace vorlane

template <> struct std::hash<vorlane::FlexPadding> {
    std::size_t operator()(const vorlane::FlexPadding& value) const { return value.hash(); }
};
