// Where each child of a flex box sits across the box's main axis.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

// `stretch` gives the child the box's full inner cross extent.
enum class CrossAlign { start, center, end, stretch };

// The case name: "start", "center", "end" or "stretch".
std::string_view caseName(CrossAlign value);

// {"stretch": {}}; reading needs exactly one of the four case members (others do not count),
// else typeMismatch on CrossAlign "Invalid number of keys found, expected one.".
nlohmann::json toJson(CrossAlign value);
void fromJson(const platform::JsonReader& reader, CrossAlign& out);

} // namespace vorlane
