// The JSON form of a partial chrome configuration. The record itself stands beside the full one
// (`Engine/Configuration/ChromeConfig.h`), whose field lists say which numbers and flags it
// carries.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

namespace vorlane {

// The present fields only, each in its type's JSON form (none writes {}). Throws
// platform::EncodingError for a number that is not finite.
//
// Reading is strict where the configuration's reading is lenient: a missing or null key leaves
// the field absent, and any value of the wrong type fails the whole read, including a text under
// "panelCastsShadow" and a corner-curve text other than "circular" and "continuous". There are no
// defaults, no legacy keys and no clamping; a number that is not finite (possible only in a
// document built in memory) fails the read, since such an override could not be written again.
nlohmann::json toJson(const ChromeOverride& value);
void fromJson(const platform::JsonReader& reader, ChromeOverride& out);

} // namespace vorlane
