// Menu sections and their case-object JSON form.
#include "Engine/Commands/MenuSection.h"

#include "Platform/Json/JsonWriter.h"

#include <array>
#include <cstddef>

namespace vorlane {

namespace {

// In declaration order, so a case's position is its enumerator value.
constexpr std::array<std::string_view, 3> kCaseNames{"primary", "item", "extension"};

} // namespace

std::string_view caseName(MenuSection value) {
    return kCaseNames.at(static_cast<std::size_t>(value));
}

nlohmann::json toJson(MenuSection value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, MenuSection& out) {
    const auto found = reader.readCase("MenuSection", kCaseNames);
    out = static_cast<MenuSection>(found.index);
}

} // namespace vorlane
