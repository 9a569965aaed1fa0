// The direction of one scroll step along the bar's main axis.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

enum class GestureDirection { mainStart, mainEnd };

// mainEnd for mainStart and mainStart for mainEnd.
GestureDirection opposite(GestureDirection direction);

// "mainStart" or "mainEnd".
std::string_view caseName(GestureDirection value);

// {"mainStart":{}} or {"mainEnd":{}}. Reading counts only members that name a case (their
// object's contents are not read); unless exactly one does it fails with typeMismatch on
// GestureDirection "Invalid number of keys found, expected one.".
nlohmann::json toJson(GestureDirection value);
void fromJson(const platform::JsonReader& reader, GestureDirection& out);

} // namespace vorlane
