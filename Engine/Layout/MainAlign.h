// Where children (or the bar's sections) sit along the main axis when space is left over.
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

enum class MainAlign { start, center, end, space };

// The case name: "start", "center", "end" or "space"; in JSON {"center": {}}. Reading needs
// exactly one of the four case members (others do not count), else typeMismatch on MainAlign
// "Invalid number of keys found, expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<MainAlign>& caseNameTable(MainAlign value);

} // namespace vorlane
