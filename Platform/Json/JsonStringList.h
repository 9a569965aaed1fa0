// A list of texts kept as one compact JSON text (a stored preference, a settings value).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// The list as a JSON array of strings; none when a text is not UTF-8, which JSON cannot hold.
std::optional<std::string> stringListText(const std::vector<std::string>& texts);
// The texts of a JSON array of strings; none for any other text, or one nested past the reader's
// limit.
std::optional<std::vector<std::string>> stringListOf(std::string_view text);

} // namespace vorlane::platform
