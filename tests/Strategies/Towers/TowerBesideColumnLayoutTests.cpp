// The side a tower's nested column takes and how far across it sits.
#include "Strategies/Towers/TowerBesideColumnLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Range = TowerBesideColumnLayout::AlongRange;

// Placing it after needs origin + primary + extent to stay within the range's upper end. Placing
// it before needs origin - extent to stay at or above the lower end. Both edges count as inside.
// When neither side has room, it goes after.
TEST(TowerBesideColumnLayout, TheColumnGoesAfterWhenItFitsBeforeOnlyWhenThatSideHasRoom) {
    struct Case {
        std::string name;
        double origin;
        double primary;
        double extent;
        std::optional<Range> visible;
        bool after;
    };
    // Range holds two positions, not a start and a length: 1560 + 236 + 100 = 1896 passes 1800,
    // while 1560 - 100 = 1460 clears 1440, so the column goes before. With a zero or negative
    // extent it goes after, even though 1300 + 236 already passes 1440.
    const std::vector<Case> cases{
        {"fits after", 100, 236, 100, Range{0, 1440}, true},
        {"ends exactly at the visible edge", 1104, 236, 100, Range{0, 1440}, true},
        {"past the edge, room before", 1200, 236, 100, Range{0, 1440}, false},
        {"before, starting exactly at the visible minimum", 100, 236, 100, Range{0, 400}, false},
        {"room on neither side", 50, 236, 200, Range{0, 400}, true},
        {"a screen further along", 1560, 236, 100, Range{1440, 1800}, false},
        {"no extent", 1300, 236, 0, Range{0, 1440}, true},
        {"a negative extent", 1300, 236, -4, Range{0, 1440}, true},
        {"no visible frame", 1300, 236, 100, std::nullopt, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TowerBesideColumnLayout::goesAfter(c.origin, c.primary, c.extent, c.visible),
                  c.after)
            << c.name;
    }
}

TEST(TowerBesideColumnLayout, TheFarEdgeLinesUpWithTheAnchorRowInsideThePanel) {
    struct Case {
        std::string name;
        double panel;
        double nested;
        std::optional<double> anchor;
        double origin;
    };
    // The origin is anchor - nested, floored at zero: 250 - 100 = 150, but 50 - 100 gives 0.
    // Without an anchor, the panel's length stands in for it.
    const std::vector<Case> cases{
        {"anchor at the panel's far edge", 300, 100, 300, 200},
        {"anchor lower down", 300, 100, 250, 150},
        {"anchor lower than the column is long", 300, 100, 50, 0},
        {"no anchor row: at the far edge", 300, 100, std::nullopt, 200},
        {"as long as the panel", 300, 300, 120, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TowerBesideColumnLayout::crossOrigin(c.panel, c.nested, c.anchor), c.origin)
            << c.name;
    }
}

} // namespace
} // namespace vorlane
