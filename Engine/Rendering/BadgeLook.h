// What a badge shows: its value (a count or short text), a plain dot, or its picture.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

enum class BadgeLook { value, dot, picture };

// "value", "dot" or "picture".
const std::string& toString(BadgeLook look);
// The look whose text is exactly `text`, or nullopt.
std::optional<BadgeLook> parseBadgeLook(std::string_view text);

// The look's text as a JSON string; any other string is a dataCorrupted decoding error.
nlohmann::json toJson(BadgeLook look);
void fromJson(const platform::JsonReader& reader, BadgeLook& out);

} // namespace vorlane
