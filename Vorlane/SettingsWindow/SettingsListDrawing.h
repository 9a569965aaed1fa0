// A settings list as the window would draw it, made off screen for a check: the list view of a
// declaration over the catalogue's controls for its key, set at the origin at its fitting size
// and laid out, with the rows its table draws and, when asked, a picture of it.
#pragma once

#include "Engine/Configuration/SettingsControls.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane::SettingsListDrawing {

struct DrawnList {
    // The row count of the first table under the list view, depth first (a table is not
    // searched inside); -1 when the view holds no table.
    int drawnRows = -1;
    double width = 0;
    double height = 0;
    // The view's bounds drawn over the window background, when a picture was asked for and
    // could be taken.
    std::optional<std::vector<std::uint8_t>> png;
};

// None when the declaration's key names no list of the catalogue. Main thread.
std::optional<DrawnList> draw(const SettingsList& declaration, const SettingsHostActions& actions,
                              bool withPicture);

} // namespace vorlane::SettingsListDrawing
