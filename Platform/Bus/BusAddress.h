// Which bus a connection of ours goes to.
#pragma once

#include <optional>
#include <string>

namespace vorlane::platform {

// `address` itself, or the user's session bus for an empty one; absent when there is no session
// bus to name.
std::optional<std::string> busAddressOrSession(const std::string& address);

} // namespace vorlane::platform
