// Meters: the fraction's clamp, hashing and the two-member JSON object.
#include "Engine/Look/CodableMeter.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Numbers/Hash.h"

#include <utility>

namespace vorlane {

namespace {

// Not platform::clampToBand: that turns NaN into the lower end, and a meter keeps NaN.
double clampFraction(double fraction) {
    if (fraction <= 0) {
        return 0.0; // also turns -0.0 into 0.0
    }
    if (fraction > 1) {
        return 1.0;
    }
    return fraction;
}

} // namespace

CodableMeter::CodableMeter(double fraction, CodableColor tint)
    : fraction_(clampFraction(fraction)), tint_(std::move(tint)) {}

std::size_t CodableMeter::hash() const {
    return platform::hashValues(fraction_, tint_.hash());
}

void fromJson(const platform::JsonReader& reader, CodableMeter& out) {
    const double fraction = reader.number("fraction");
    out = CodableMeter(fraction, decodeMember<CodableColor>(reader, "tint"));
}

} // namespace vorlane
