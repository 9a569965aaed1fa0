// The main axis of a flex box, and of the bar itself: a row runs along x, a column along y.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

enum class Axis { row, column };

// The case name: "row" or "column".
std::string_view caseName(Axis value);

// {"row": {}}; reading needs exactly one of the two case members (others do not count), else
// typeMismatch on Axis "Invalid number of keys found, expected one.".
nlohmann::json toJson(Axis value);
void fromJson(const platform::JsonReader& reader, Axis& out);

} // namespace vorlane
