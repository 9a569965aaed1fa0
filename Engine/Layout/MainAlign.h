// Where children (or the bar's sections) sit along the main axis when space is left over.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

enum class MainAlign { start, center, end, space };

// The case name: "start", "center", "end" or "space".
std::string_view caseName(MainAlign value);

// {"center": {}}; reading needs exactly one of the four case members (others do not count),
// else typeMismatch on MainAlign "Invalid number of keys found, expected one.".
nlohmann::json toJson(MainAlign value);
void fromJson(const platform::JsonReader& reader, MainAlign& out);

} // namespace vorlane
