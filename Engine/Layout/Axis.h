// The main axis of a flex box, and of the bar itself: a row runs along x, a column along y.
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

enum class Axis { row, column };

// The case name: "row" or "column"; in JSON {"row": {}}. Reading needs exactly one of the two
// case members (others do not count), else typeMismatch on Axis "Invalid number of keys found,
// expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<Axis>& caseNameTable(Axis value);

} // namespace vorlane
