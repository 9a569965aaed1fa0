// Pointer buttons and their case-object JSON form.
#include "Engine/Surface/PointerButton.h"

#include "Platform/Json/JsonWriter.h"

#include <array>
#include <cstddef>

namespace vorlane {

namespace {

constexpr std::array<std::string_view, 3> kCaseNames{"primary", "secondary", "middle"};

} // namespace

std::string_view caseName(PointerButton value) {
    return kCaseNames.at(static_cast<std::size_t>(value));
}

nlohmann::json toJson(PointerButton value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, PointerButton& out) {
    out = static_cast<PointerButton>(reader.readCase("PointerButton", kCaseNames).index);
}

} // namespace vorlane
