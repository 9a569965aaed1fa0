// The cross alignment's case-object JSON form.
#include "Engine/Layout/CrossAlign.h"

#include "Platform/Json/JsonWriter.h"

#include <array>
#include <span>

namespace vorlane {

namespace {

// In case order, so a case's position is its enumerator's value.
constexpr std::array<std::string_view, 4> kCaseNames{"start", "center", "end", "stretch"};

} // namespace

std::string_view caseName(CrossAlign value) {
    return kCaseNames.at(static_cast<std::size_t>(value));
}

nlohmann::json toJson(CrossAlign value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, CrossAlign& out) {
    const auto found = reader.readCase("CrossAlign", std::span<const std::string_view>(kCaseNames));
    out = static_cast<CrossAlign>(found.index);
}

} // namespace vorlane
