// The bands of an item's context menu, in the order they appear: the item's own verbs first,
// then item rows, then rows extensions add.
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

enum class MenuSection { primary, item, extension };

// "primary", "item" or "extension"; in JSON {"primary":{}}, {"item":{}} or {"extension":{}}.
// Reading counts only members that name a case (their object's contents are not read); unless
// exactly one does it fails with typeMismatch on MenuSection "Invalid number of keys found,
// expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<MenuSection>& caseNameTable(MenuSection value);

} // namespace vorlane
