// Whether the bar spans its whole screen edge or is only as long as its items.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

enum class ChromeSizing { fullAxis, contentHugging };

// The case name: "fullAxis" or "contentHugging".
std::string_view caseName(ChromeSizing value);

// {"fullAxis":{}} or {"contentHugging":{}}. Reading needs exactly one of the two case members
// (members of other names are passed over) holding an object, whose contents are not read; else
// typeMismatch on ChromeSizing "Invalid number of keys found, expected one.".
nlohmann::json toJson(ChromeSizing value);
void fromJson(const platform::JsonReader& reader, ChromeSizing& out);

} // namespace vorlane
