// What closes an expansion strategy's sub-surface: the pointer leaving it, or a commit or a
// click outside it.
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

enum class DismissTrigger { pointerLeave, commitOrOutside };

// "pointerLeave" or "commitOrOutside"; in JSON {"pointerLeave":{}} or {"commitOrOutside":{}}.
// Reading counts only members that name a case (their object's contents are not read); unless
// exactly one does it fails with typeMismatch on DismissTrigger "Invalid number of keys found,
// expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<DismissTrigger>& caseNameTable(DismissTrigger value);

} // namespace vorlane
