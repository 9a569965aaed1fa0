// Menu rows kept to a readable width: a row's title longer than that is wrapped into lines by
// words, for a menu to show a notice (a row nothing can choose) as several rows.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorlane::platform {

// The widest a menu row's text is drawn, in points.
inline constexpr double readableMenuRowWidth = 420;

// The title in lines no wider than `width` as `advance` measures a text (a word wider than that
// stands alone on its line); the title itself when it fits.
std::vector<std::string>
wrappedMenuRowLines(const std::string& title,
                    const std::function<double(const std::string&)>& advance,
                    double width = readableMenuRowWidth);

} // namespace vorlane::platform
