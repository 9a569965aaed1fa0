// The settings sidebar's outline rows as drawn, for a check of the selection pill: the sidebar
// over a model at the width it fits itself to, never shown; each row drawn with nothing selected
// and then with that row selected alone, with where its label runs. Main thread only.
#pragma once

#include "Hosting/Settings/SettingsHostModel.h"
#include "Platform/Geometry/Color.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::SidebarRowDrawings {

// One outline row: its entry's title, its depth in the tree, whether it has children (and so a
// disclosure arrow), the left and right edges of its label's text, and the sidebar's colors along
// the row's middle line, one a point from the left, unselected and selected. x values are in the
// sidebar's coordinates, in points.
struct RowDrawing {
    std::string title;
    int level = 0;
    bool hasChildren = false;
    double labelMinX = 0;
    double labelMaxX = 0;
    std::vector<platform::SRGBColor> unselectedLine;
    std::vector<platform::SRGBColor> selectedLine;
};

// Each row of the outline in order lent to `read`, the rows that could not be drawn left out; the
// last drawn row stays selected. Then, when `picture` is given, the row titled `pictureTitle`
// (when some row has that title; else the selection as it is) selected and the sidebar as PNG.
void drawOutlineRows(std::shared_ptr<const SettingsHostModel> model, int height,
                     const std::function<void(const RowDrawing&)>& read,
                     const std::string& pictureTitle,
                     const std::function<void(std::vector<std::uint8_t> png)>& picture);

} // namespace vorlane::SidebarRowDrawings
