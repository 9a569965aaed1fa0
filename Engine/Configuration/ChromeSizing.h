// Whether the bar spans its whole screen edge or is only as long as its items.
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

enum class ChromeSizing { fullAxis, contentHugging };

// The case name: "fullAxis" or "contentHugging"; in JSON {"fullAxis":{}} or
// {"contentHugging":{}}. Reading needs exactly one of the two case members (members of other
// names are passed over) holding an object, whose contents are not read; else typeMismatch on
// ChromeSizing "Invalid number of keys found, expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<ChromeSizing>& caseNameTable(ChromeSizing value);

} // namespace vorlane
