// The axis's case-object JSON form.
#include "Engine/Layout/Axis.h"

#include "Platform/Json/JsonWriter.h"

#include <array>
#include <span>

namespace vorlane {

namespace {

// In case order, so a case's position is its enumerator's value.
constexpr std::array<std::string_view, 2> kCaseNames{"row", "column"};

} // namespace

std::string_view caseName(Axis value) {
    return kCaseNames.at(static_cast<std::size_t>(value));
}

nlohmann::json toJson(Axis value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, Axis& out) {
    const auto found = reader.readCase("Axis", std::span<const std::string_view>(kCaseNames));
    out = static_cast<Axis>(found.index);
}

} // namespace vorlane
