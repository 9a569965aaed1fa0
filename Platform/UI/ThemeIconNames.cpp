#include "Platform/UI/ThemeIconNames.h"

#include "Platform/Icons/IconTheme.h"

#include <set>
#include <string_view>

namespace vorlane::platform {

std::vector<std::string> themeIconNames() {
    // "name.symbolic.png" is the symbolic drawing of the icon "name": one entry for both.
    constexpr std::string_view symbolic = ".symbolic";
    std::set<std::string> names;
    for (auto& icon : desktopIconTheme()->iconNames()) {
        if (icon.name.ends_with(symbolic)) {
            icon.name.resize(icon.name.size() - symbolic.size());
        }
        names.insert(std::move(icon.name));
    }
    return {names.begin(), names.end()};
}

} // namespace vorlane::platform
