// What opens an expansion strategy's sub-surface: the pointer resting on the item, or a click.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

enum class ExpansionTrigger { hover, click };

// "hover" or "click".
std::string_view caseName(ExpansionTrigger value);

// {"hover":{}} or {"click":{}}. Reading counts only members that name a case (their object's
// contents are not read); unless exactly one does it fails with typeMismatch on
// ExpansionTrigger "Invalid number of keys found, expected one.".
nlohmann::json toJson(ExpansionTrigger value);
void fromJson(const platform::JsonReader& reader, ExpansionTrigger& out);

} // namespace vorlane
