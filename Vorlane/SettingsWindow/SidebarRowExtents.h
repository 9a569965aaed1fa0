// Where the settings sidebar's outline draws its row labels, as the seam reads them for a check:
// the sidebar over a model, never shown, asked for its fitting width and laid out at a narrow
// width and then at that width; each row's entry title, its depth in the tree and the right edge
// of its label's text in the outline's coordinates; and the width of the outline's vertical
// scroller. Main thread only.
#pragma once

#include "Hosting/Settings/SettingsHostModel.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane::SidebarRowExtents {

struct Row {
    std::string title;
    int level = 0;
    double labelMaxX = 0;
};

struct Widths {
    double columnWidth = 0;
    double scrollerWidth = 0;
    std::vector<Row> narrow;
    std::vector<Row> fitted;
};
// The sidebar laid out `height` points high, first `narrowWidth` points wide, then at the width
// it fits itself to.
Widths measure(std::shared_ptr<const SettingsHostModel> model, int narrowWidth, int height);

} // namespace vorlane::SidebarRowExtents
