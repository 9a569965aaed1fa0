// The direction of one scroll step along the bar's main axis.
#pragma once

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

enum class GestureDirection { mainStart, mainEnd };

// mainEnd for mainStart and mainStart for mainEnd.
GestureDirection opposite(GestureDirection direction);

// "mainStart" or "mainEnd"; in JSON {"mainStart":{}} or {"mainEnd":{}}. Reading counts only
// members that name a case (their object's contents are not read); unless exactly one does it
// fails with typeMismatch on GestureDirection "Invalid number of keys found, expected one.".
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<GestureDirection>& caseNameTable(GestureDirection value);

} // namespace vorlane
