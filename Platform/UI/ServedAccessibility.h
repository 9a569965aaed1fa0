// The bar's accessibility as the program serves it, read back in process through Qt's
// accessible interfaces: what a screen reader is handed, plus the identifiers, which Qt 6.4
// carries only in process.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// One served element. Roles and actions use the names the bar's rules are written in
// ("AXGroup", "AXButton", "AXImage", "AXPress", ...); a role the export has no word for is
// "AXUnknown". A text the interface does not give is absent, an empty one present. The frame is
// in the export's own coordinates: top-left origin, y downward.
struct ServedAccessibleElement {
    std::string role;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> identifier;
    std::vector<std::string> actions;
    Rect frame;
    // Absent for an element that is not selectable.
    std::optional<bool> selected;
    std::vector<ServedAccessibleElement> children;
};

// The visible windows of the application, in Qt's order, each read down to `depth` levels below
// it. Main thread only; needs a QGuiApplication.
std::vector<ServedAccessibleElement> readServedAccessibleWindows(int depth = 16);

// The planted fault of the export: its elements offer no press.
inline constexpr std::string_view accessibleNoPressFault = "accessibility-offers-no-press";

} // namespace vorlane::platform
