// A list of source items as JSON, so a capability whose result is a list of items (a group's
// members behind "expandable") can be vended and invoked through its raw form as well.
#pragma once

#include "Engine/Resolution/SourceItem.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace vorlane {

// An array of items in their JSON form, in order. Items read back carry their capability keys
// but no handlers; reading fails as a whole on the first item that does not read.
nlohmann::json toJson(const std::vector<SourceItem>& items);
void fromJson(const platform::JsonReader& reader, std::vector<SourceItem>& out);

} // namespace vorlane
