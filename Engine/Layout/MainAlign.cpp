// The main-axis justification's case-object JSON form.
#include "Engine/Layout/MainAlign.h"

#include "Platform/Json/JsonWriter.h"

#include <array>
#include <string>

namespace vorlane {

namespace {

// In case order, so a case's position is its enumerator's value.
constexpr std::array<std::string_view, 4> kCaseNames{"start", "center", "end", "space"};

} // namespace

std::string_view caseName(MainAlign value) {
    return kCaseNames.at(static_cast<std::size_t>(value));
}

nlohmann::json toJson(MainAlign value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, MainAlign& out) {
    const auto found = reader.readCase("MainAlign", std::span<const std::string_view>(kCaseNames));
    out = static_cast<MainAlign>(found.index);
}

} // namespace vorlane
