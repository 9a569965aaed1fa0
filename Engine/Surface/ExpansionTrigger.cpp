// Expansion triggers and their case-object JSON form.
#include "Engine/Surface/ExpansionTrigger.h"

#include "Platform/Json/JsonWriter.h"

#include <array>
#include <cstddef>

namespace vorlane {

namespace {

constexpr std::array<std::string_view, 2> kCaseNames{"hover", "click"};

} // namespace

std::string_view caseName(ExpansionTrigger value) {
    return kCaseNames.at(static_cast<std::size_t>(value));
}

nlohmann::json toJson(ExpansionTrigger value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, ExpansionTrigger& out) {
    out = static_cast<ExpansionTrigger>(reader.readCase("ExpansionTrigger", kCaseNames).index);
}

} // namespace vorlane
