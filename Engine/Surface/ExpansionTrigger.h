// What opens an expansion strategy's sub-surface: the pointer resting on the item, or a click.
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

enum class ExpansionTrigger { hover, click };

// "hover" or "click"; in JSON {"hover":{}} or {"click":{}}. Reading counts only members that
// name a case (their object's contents are not read); unless exactly one does it fails with
// typeMismatch on ExpansionTrigger "Invalid number of keys found, expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<ExpansionTrigger>& caseNameTable(ExpansionTrigger value);

} // namespace vorlane
