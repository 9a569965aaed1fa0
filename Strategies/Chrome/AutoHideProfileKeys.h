// The five chrome keys that time and shape auto-hide on one kind of Space: the desktop Space has
// one set, the full-screen Space its "fullscreen-" twins.
#pragma once

#include <string>

namespace vorlane {

struct AutoHideProfileKeys {
    std::string reach;
    std::string band;
    std::string linger;
    std::string slide;
    std::string revealDistance;

    bool operator==(const AutoHideProfileKeys&) const = default;
};

} // namespace vorlane
