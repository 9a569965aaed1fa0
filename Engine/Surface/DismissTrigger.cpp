// Dismiss triggers and their case-object JSON form.
#include "Engine/Surface/DismissTrigger.h"

#include "Platform/Json/JsonWriter.h"

#include <array>
#include <cstddef>

namespace vorlane {

namespace {

constexpr std::array<std::string_view, 2> kCaseNames{"pointerLeave", "commitOrOutside"};

} // namespace

std::string_view caseName(DismissTrigger value) {
    return kCaseNames.at(static_cast<std::size_t>(value));
}

nlohmann::json toJson(DismissTrigger value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, DismissTrigger& out) {
    out = static_cast<DismissTrigger>(reader.readCase("DismissTrigger", kCaseNames).index);
}

} // namespace vorlane
