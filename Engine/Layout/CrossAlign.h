// Where each child of a flex box sits across the box's main axis.
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

// `stretch` gives the child the box's full inner cross extent.
enum class CrossAlign { start, center, end, stretch };

// The case name: "start", "center", "end" or "stretch"; in JSON {"stretch": {}}. Reading needs
// exactly one of the four case members (others do not count), else typeMismatch on CrossAlign
// "Invalid number of keys found, expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<CrossAlign>& caseNameTable(CrossAlign value);

} // namespace vorlane
