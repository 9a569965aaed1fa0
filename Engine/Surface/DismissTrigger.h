// What closes an expansion strategy's sub-surface: the pointer leaving it, or a commit or a
// click outside it.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

enum class DismissTrigger { pointerLeave, commitOrOutside };

// "pointerLeave" or "commitOrOutside".
std::string_view caseName(DismissTrigger value);

// {"pointerLeave":{}} or {"commitOrOutside":{}}. Reading counts only members that name a case
// (their object's contents are not read); unless exactly one does it fails with typeMismatch on
// DismissTrigger "Invalid number of keys found, expected one.".
nlohmann::json toJson(DismissTrigger value);
void fromJson(const platform::JsonReader& reader, DismissTrigger& out);

} // namespace vorlane
