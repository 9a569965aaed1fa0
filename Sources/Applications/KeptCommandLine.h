// The command line a kept application ran with when it was kept, stored beside its pin as one of
// the pin's item preferences, so that an application no desktop entry describes can be started
// again the way it was started. The preference holds the arguments as a JSON list of texts; a
// bar state written before it existed simply has none.
#pragma once

#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Model/ItemIdentity.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::KeptCommandLine {

inline constexpr std::string_view preferenceName = "commandLine";

// The list as the preference keeps it; none for an argument that is not UTF-8, which the stored
// text cannot hold.
std::optional<std::string> encode(const std::vector<std::string>& arguments);
// Absent for a text that is no JSON list of texts, or whose list is empty or names no program.
std::optional<std::vector<std::string>> decode(std::string_view text);

// The command line kept with the pin, none when it has none that decodes.
std::optional<std::vector<std::string>> kept(const ItemPreferenceStore& preferences,
                                             std::string_view sourceID, const ItemIdentity& pin);
// Keeps the command line with the pin; none, or one the preference cannot hold, removes what the
// pin had.
void keep(ItemPreferenceStore& preferences, std::string_view sourceID, const ItemIdentity& pin,
          const std::optional<std::vector<std::string>>& arguments);

} // namespace vorlane::KeptCommandLine
