// The bar's orientation and its single-member case-object JSON form.
#include "Engine/Layout/Orientation.h"

#include "Platform/Json/JsonWriter.h"

namespace vorlane {

std::string_view caseName(Orientation value) {
    return value == Orientation::horizontal ? "horizontal" : "vertical";
}

nlohmann::json toJson(Orientation value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, Orientation& out) {
    const auto found = reader.readCase("Orientation", {"horizontal", "vertical"});
    out = found.index == 0 ? Orientation::horizontal : Orientation::vertical;
}

} // namespace vorlane
