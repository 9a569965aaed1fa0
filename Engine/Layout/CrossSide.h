// Which end of the cross axis the bar sits at: start is the top edge for a horizontal bar and the
// left edge for a vertical one; end is the bottom or the right edge.
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

enum class CrossSide { start, end };

// The other side: start for end, end for start.
CrossSide opposite(CrossSide value);

// The case name: "start" or "end"; in JSON {"start":{}} or {"end":{}}, read like Orientation:
// exactly one case member holding an object, else typeMismatch on CrossSide "Invalid number of
// keys found, expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<CrossSide>& caseNameTable(CrossSide value);

} // namespace vorlane
