// What a badge shows: its value (a count or short text), a plain dot, or its picture.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

enum class BadgeLook { value, dot, picture };

// "value", "dot" or "picture".
const std::string& toString(BadgeLook look);
// The look whose text is exactly `text`, or nullopt.
std::optional<BadgeLook> parseBadgeLook(std::string_view text);
// value, dot, picture: the case order, which is also the order in which a declaration without a
// usable preferred look picks one and in which settings list the looks.
const std::vector<BadgeLook>& allBadgeLooks();

// The look's text as a JSON string; any other string is a dataCorrupted decoding error.
nlohmann::json toJson(BadgeLook look);
void fromJson(const platform::JsonReader& reader, BadgeLook& out);

} // namespace vorlane
