// The pointer button of a press: primary (left), secondary (right) or middle (any other).
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

enum class PointerButton { primary, secondary, middle };

// "primary", "secondary" or "middle".
std::string_view caseName(PointerButton value);

// {"primary":{}}, {"secondary":{}} or {"middle":{}}. Reading counts only members that name a
// case (their object's contents are not read); unless exactly one does it fails with
// typeMismatch on PointerButton "Invalid number of keys found, expected one.".
nlohmann::json toJson(PointerButton value);
void fromJson(const platform::JsonReader& reader, PointerButton& out);

} // namespace vorlane
