// The names of the icons the desktop's icon theme offers, for a chooser to list: every name the
// theme lookup can draw, from the theme, the themes it inherits from and hicolor.
#pragma once

#include <string>
#include <vector>

namespace vorlane::platform {

// Sorted, each name once.
std::vector<std::string> themeIconNames();

} // namespace vorlane::platform
