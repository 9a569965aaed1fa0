// The bar's cross side and its single-member case-object JSON form.
#include "Engine/Layout/CrossSide.h"

#include "Platform/Json/JsonWriter.h"

namespace vorlane {

std::string_view caseName(CrossSide value) {
    return value == CrossSide::start ? "start" : "end";
}

CrossSide opposite(CrossSide value) {
    return value == CrossSide::start ? CrossSide::end : CrossSide::start;
}

nlohmann::json toJson(CrossSide value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, CrossSide& out) {
    const auto found = reader.readCase("CrossSide", {"start", "end"});
    out = found.index == 0 ? CrossSide::start : CrossSide::end;
}

} // namespace vorlane
