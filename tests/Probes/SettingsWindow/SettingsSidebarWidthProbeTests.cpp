// The sidebar width check's row lines: a label overflows only when the room is strictly less than
// its right edge, and numbers print truncated toward zero.
#include "Probes/SettingsWindow/SettingsSidebarWidthProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

TEST(SettingsSidebarWidthProbe, RowsOverflowOnlyPastTheRoom) {
    struct Case {
        double labelMaxX;
        double room;
        bool overflow;
        std::string line;
    };
    const std::vector<Case> cases = {
        {120.0, 144.9, false, "ROW-AFTER: Bar level=1 labelMaxX=120 available=144 overflow=false"},
        {144.9, 144.9, false, "ROW-AFTER: Bar level=1 labelMaxX=144 available=144 overflow=false"},
        {145.2, 144.9, true, "ROW-AFTER: Bar level=1 labelMaxX=145 available=144 overflow=true"},
    };
    for (const auto& c : cases) {
        bool overflow = !c.overflow;
        EXPECT_EQ(sidebarRowLine("ROW-AFTER: ", "Bar", 1, c.labelMaxX, c.room, overflow), c.line);
        EXPECT_EQ(overflow, c.overflow) << c.line;
    }
}

} // namespace
} // namespace vorlane::probes
