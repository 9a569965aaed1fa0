// Gesture directions and their case-object JSON form.
#include "Engine/Surface/GestureDirection.h"

#include "Platform/Json/JsonWriter.h"

#include <array>
#include <cstddef>

namespace vorlane {

namespace {

constexpr std::array<std::string_view, 2> kCaseNames{"mainStart", "mainEnd"};

} // namespace

GestureDirection opposite(GestureDirection direction) {
    return direction == GestureDirection::mainStart ? GestureDirection::mainEnd
                                                    : GestureDirection::mainStart;
}

std::string_view caseName(GestureDirection value) {
    return kCaseNames.at(static_cast<std::size_t>(value));
}

nlohmann::json toJson(GestureDirection value) {
    return platform::emptyCase(caseName(value));
}

void fromJson(const platform::JsonReader& reader, GestureDirection& out) {
    out = static_cast<GestureDirection>(reader.readCase("GestureDirection", kCaseNames).index);
}

} // namespace vorlane
