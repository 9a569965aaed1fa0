// Which way the bar runs: along the top or bottom screen edge (horizontal, main axis x) or along
// the left or right edge (vertical, main axis y).
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

enum class Orientation { horizontal, vertical };

// The case name: "horizontal" or "vertical".
std::string_view caseName(Orientation value);

// {"horizontal":{}} or {"vertical":{}}. Reading needs exactly one of the two case members
// (members of other names do not count) holding an object, whose contents are not read; else
// typeMismatch on Orientation "Invalid number of keys found, expected one.".
nlohmann::json toJson(Orientation value);
void fromJson(const platform::JsonReader& reader, Orientation& out);

} // namespace vorlane
