// Which way the bar runs: along the top or bottom screen edge (horizontal, main axis x) or along
// the left or right edge (vertical, main axis y).
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

enum class Orientation { horizontal, vertical };

// The case name: "horizontal" or "vertical"; in JSON {"horizontal":{}} or {"vertical":{}}.
// Reading needs exactly one of the two case members (members of other names do not count)
// holding an object, whose contents are not read; else typeMismatch on Orientation "Invalid
// number of keys found, expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<Orientation>& caseNameTable(Orientation value);

} // namespace vorlane
