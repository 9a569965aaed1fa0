// Which end of the cross axis the bar sits at: start is the top edge for a horizontal bar and the
// left edge for a vertical one; end is the bottom or the right edge.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vorlane {

enum class CrossSide { start, end };

// The case name: "start" or "end".
std::string_view caseName(CrossSide value);

// The other side: start for end, end for start.
CrossSide opposite(CrossSide value);

// {"start":{}} or {"end":{}}, read like Orientation: exactly one case member holding an object,
// else typeMismatch on CrossSide "Invalid number of keys found, expected one.".
nlohmann::json toJson(CrossSide value);
void fromJson(const platform::JsonReader& reader, CrossSide& out);

} // namespace vorlane
