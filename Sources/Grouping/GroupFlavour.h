// How a group is drawn: one icon, an overlapping stack of its members, or a strip of member
// cells.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

enum class GroupFlavour { singleIcon, overlap, memberStrip };

// "singleIcon", "overlap" or "memberStrip".
const std::string& toString(GroupFlavour value);
// One of the three texts exactly, else nullopt.
std::optional<GroupFlavour> parseGroupFlavour(std::string_view text);
// The three cases in declaration order.
const std::vector<GroupFlavour>& allGroupFlavours();

// The bare text; any other string fails with dataCorrupted, another JSON type with typeMismatch.
nlohmann::json toJson(GroupFlavour value);
void fromJson(const platform::JsonReader& reader, GroupFlavour& out);

} // namespace vorlane
