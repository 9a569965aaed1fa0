// The pointer button of a press: primary (left), secondary (right) or middle (any other).
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

enum class PointerButton { primary, secondary, middle };

// "primary", "secondary" or "middle"; in JSON {"primary":{}}, {"secondary":{}} or
// {"middle":{}}. Reading counts only members that name a case (their object's contents are not
// read); unless exactly one does it fails with typeMismatch on PointerButton "Invalid number of
// keys found, expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<PointerButton>& caseNameTable(PointerButton value);

} // namespace vorlane
