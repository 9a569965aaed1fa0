// The bands of an item's context menu, in the order they appear: the item's own verbs first,
// then item rows, then rows extensions add.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

enum class MenuSection { primary, item, extension };

// "primary", "item" or "extension".
std::string_view caseName(MenuSection value);

// {"primary":{}}, {"item":{}} or {"extension":{}}. Reading counts only members that name a case
// (their object's contents are not read); unless exactly one does it fails with typeMismatch on
// MenuSection "Invalid number of keys found, expected one.".
nlohmann::json toJson(MenuSection value);
void fromJson(const platform::JsonReader& reader, MenuSection& out);

} // namespace vorlane
