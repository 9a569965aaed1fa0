// A fill meter drawn on an item: a bar filled to a fraction of its length in a tint. The
// fraction always lies in 0 to 1; making or reading a meter clamps it there.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>

namespace vorlane {

class CodableMeter {
public:
    // An empty meter: fraction 0, every tint component 0.
    CodableMeter() = default;
    // A fraction at or below 0 (negative zero included) becomes 0, then one above 1 becomes 1.
    // NaN fails both tests and is kept: it is no position on the bar, and nothing here can
    // tell which end the caller meant, so it stays visible (writing it to JSON is refused).
    CodableMeter(double fraction, CodableColor tint);

    double fraction() const { return fraction_; }
    const CodableColor& tint() const { return tint_; }

    // Equal fractions and equal tints.
    bool operator==(const CodableMeter&) const = default;
    // The fraction, then the tint's components; zero and negative zero hash alike.
    std::size_t hash() const;

private:
    double fraction_ = 0;
    CodableColor tint_;
};

// {"fraction":..,"tint":{..}}; both written, both required. The fraction read is clamped as on
// construction, so {"fraction":2,..} reads as 1 and is written back as 1. Writing a non-finite
// number throws platform::EncodingError.
nlohmann::json toJson(const CodableMeter& value);
void fromJson(const platform::JsonReader& reader, CodableMeter& out);

} // namespace vorlane

template <> struct std::hash<vorlane::CodableMeter> {
    std::size_t operator()(const vorlane::CodableMeter& value) const { return value.hash(); }
};
