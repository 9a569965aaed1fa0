// The built-in extensions a preset names: the host's namespace followed by a fixed suffix.
#pragma once

#include "Engine/Extensions/Identity.h"

#include <string>
#include <string_view>

namespace vorlane::presetid {

// Joins the host's namespace with a suffix, afresh on each call. builtIn puts nothing between the
// two, so a suffix has to bring its own leading dot.
inline std::string builtIn(std::string_view suffix) {
    return std::string(Identity::hostNamespace) + std::string(suffix);
}
inline std::string windows() {
    return builtIn(".windows");
}
inline std::string grouping() {
    return builtIn(".grouping");
}
// Begins with the whole of grouping()'s identifier, so telling the two apart takes a comparison of
// full strings, not of prefixes.
inline std::string groupingSettings() {
    return builtIn(".grouping.settings");
}
inline std::string flexLayout() {
    return builtIn(".layout.flex");
}
inline std::string hoverTower() {
    return builtIn(".hovertower");
}
inline std::string chrome() {
    return builtIn(".chrome");
}
inline std::string materials() {
    return builtIn(".materials");
}
inline std::string groupMembership() {
    return builtIn(".group-membership");
}
inline std::string focus() {
    return builtIn(".focus");
}

} // namespace vorlane::presetid
