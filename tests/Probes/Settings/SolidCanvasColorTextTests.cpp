// The text the solid canvas check expects a page to report for a color: components clamped,
// scaled to 255 and rounded half away from zero; "rgba" with the alpha below full.
#include "Probes/Settings/SolidCanvasLiveColorProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(SolidCanvasColorTextTest, ComponentsRoundHalfAwayFromZeroAndClamp) {
    struct Case {
        double red, green, blue, alpha;
        const char* text;
    };
    const Case cases[] = {
        {0.85, 0.2, 0.6, 1.0, "rgb(217, 51, 153)"},     {0.15, 0.55, 0.9, 1.0, "rgb(38, 140, 230)"},
        {0.4, 0.9, 0.1, 1.0, "rgb(102, 230, 26)"},      {1.5, -0.2, 1.0, 2.0, "rgb(255, 0, 255)"},
        {0.0, 0.5, 1.0, 0.5, "rgba(0, 128, 255, 0.5)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cssColorText(c.red, c.green, c.blue, c.alpha), c.text);
    }
}

} // namespace
} // namespace vorlane::probes
