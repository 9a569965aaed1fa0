// A settings list as the window would make it, taken apart for a check: the list view of a
// declaration over the catalogue's controls, made where no window shows it and measured as it
// first lays itself out (its tables, rows, accessible name, action buttons, drag formats, empty
// state and the height its scroll area takes), then at its fitting size (the parts of its scroll
// area and, when asked, its picture). Also the picture of row menus' titles under headings, as a
// person reviewing a list's menus would read them.
#pragma once

#include "Engine/Configuration/SettingsControls.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/SettingsListHost.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::SettingsListMeasure {

// The first table's rows against the scroll area around it, before the list is given any size.
struct Ceiling {
    double rowHeight = 0;
    // The space between two rows beside their height (none is drawn between the list's rows).
    double rowSpacing = 0;
    double scrollHeight = 0;
};

// The first scroll area and table once the list stands at its fitting size.
struct Geometry {
    double scrollHeight = 0;
    // The visible part of the scroll area (its viewport).
    double clipHeight = 0;
    // 0 without a shown header.
    double headerHeight = 0;
    // The rows' whole run, as tall as the table would be without scrolling.
    double tableHeight = 0;
    double rowHeight = 0;
    int rows = 0;
};

struct Measurement {
    // Every table under the list view.
    int tables = 0;
    // The first table's rows; -1 without a table.
    int rows = -1;
    // The first table's accessible name; empty without a table.
    std::string accessibleName;
    // The buttons under the view titled exactly "Reset".
    int resetButtons = 0;
    // The formats the first table's drags carry (those of its first row's drag), 0 when it takes
    // no drags; -1 without a table.
    int dragFormats = -1;
    // A text equal to the declared empty state's message shows (not hidden, nor any parent).
    bool emptyStateShown = false;
    // None without a table, without a scroll area.
    std::optional<Ceiling> ceiling;
    std::optional<Geometry> geometry;
    // The view's bounds at its fitting size.
    double width = 0;
    double height = 0;
    std::optional<std::vector<std::uint8_t>> png;
};

// None when the catalogue knows no list by the declaration's key. Main thread.
std::optional<Measurement> measure(const SettingsList& declaration,
                                   const SettingsHostActions& actions,
                                   std::weak_ptr<SettingsListHost> listHost, bool withPicture);

// Each heading in the bold system font of 12 points, then each of its lines after two spaces, in
// a column 10 points apart inside 12-point margins, over the window background.
struct MenuSectionsPicture {
    std::optional<std::vector<std::uint8_t>> png;
    // "could not render" (empty bounds) or "could not encode png"; empty with a picture.
    std::string failure;
};
MenuSectionsPicture
menuSectionsPicture(const std::vector<std::pair<std::string, std::vector<std::string>>>& sections);

} // namespace vorlane::SettingsListMeasure
