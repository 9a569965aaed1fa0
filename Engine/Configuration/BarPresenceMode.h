// Whether the bar shows on a kind of Space: always, hidden until the pointer reaches the edge,
// or never.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

enum class BarPresenceMode { alwaysShown, autoHide, neverShown };

// "alwaysShown", "autoHide" or "neverShown".
const std::string& toString(BarPresenceMode value);
// Exactly one of the three texts, else nullopt.
std::optional<BarPresenceMode> parseBarPresenceMode(std::string_view text);
// The three cases in declaration order.
const std::vector<BarPresenceMode>& allBarPresenceModes();

// The text as a JSON string; another text fails with dataCorrupted, another JSON type with
// typeMismatch.
nlohmann::json toJson(BarPresenceMode value);
void fromJson(const platform::JsonReader& reader, BarPresenceMode& out);

} // namespace vorlane
