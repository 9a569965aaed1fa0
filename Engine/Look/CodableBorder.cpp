// Borders: hashing that agrees with floating-point equality, and the two-member JSON object.
#include "Engine/Look/CodableBorder.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Numbers/Hash.h"

namespace vorlane {

std::size_t CodableBorder::hash() const {
    // -0.0 == 0.0, so both must hash alike; std::hash<double> tells them apart.
    return platform::hashValues(color.hash(), width);
}

void fromJson(const platform::JsonReader& reader, CodableBorder& out) {
    CodableBorder border;
    border.color = decodeMember<CodableColor>(reader, "color");
    border.width = reader.number("width");
    out = border;
}

} // namespace vorlane
