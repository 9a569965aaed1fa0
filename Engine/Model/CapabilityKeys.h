// The capability keys that the bar itself vends or looks for; any other key is a plain string
// chosen by the source that vends it.
#pragma once

#include <string_view>

namespace vorlane::CapabilityKeys {

// The item's primary action.
inline constexpr std::string_view activate = "activate";
// The item has members to show in a hover tower.
inline constexpr std::string_view expandable = "expandable";
// The item takes dropped payloads itself; its argument is a DropInfo.
inline constexpr std::string_view acceptDrop = "accept-drop";

} // namespace vorlane::CapabilityKeys
