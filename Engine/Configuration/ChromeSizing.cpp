// The chrome's sizing mode and its single-member case-object JSON form.
#include "Engine/Configuration/ChromeSizing.h"

#include "Platform/Json/JsonWriter.h"

namespace vorlane {

std::string_view caseName(ChromeSizing value) {
    return value == ChromeSizing::fullAxis ? "fullAxis" : "contentHugging";
}

nlohmann::json toJson(ChromeSizing value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, ChromeSizing& out) {
    const auto found = reader.readCase("ChromeSizing", {"fullAxis", "contentHugging"});
    out = found.index == 0 ? ChromeSizing::fullAxis : ChromeSizing::contentHugging;
}

} // namespace vorlane
