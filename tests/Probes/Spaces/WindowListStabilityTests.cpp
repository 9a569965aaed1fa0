// The window list check's samples and what it reads out of their order.
#include "Probes/Spaces/WindowListStability.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlane::probes {
namespace {

using Samples = std::vector<WindowListSample>;

// Covers the two steps of the stability check: windowListSample reduces a raw window list to a set
// of window numbers, and summarizeWindowListSamples compares a series of such sets to tell
// flickers from windows that opened or closed.
TEST(WindowListStability, ASampleTakesLayerZeroWindowsAndAnUnreadableListIsNone) {
    EXPECT_EQ(windowListSample(std::nullopt), std::nullopt);
    std::vector<platform::WindowListEntry> list(5);
    // Only the first entry qualifies. The others have, in turn, layer 3, no number, a negative
    // number and no layer.
    list[0].layer = 0;
    list[0].number = 7;
    list[1].layer = 3;
    list[1].number = 8;
    list[2].layer = 0;
    list[3].layer = 0;
    list[3].number = -2;
    list[4].number = 9;
    EXPECT_EQ(windowListSample(list), (WindowListSample{7}));
}

TEST(WindowListStability, TheSummaryTellsFlickersFromOpeningsAndClosings) {
    struct Case {
        const char* name;
        Samples samples;
        WindowListSummary summary;
    };
    // A summary lists the distinct, flickering, opened and closed windows, in that order. In
    // "opened, gone, back" window 2 is missing between two sightings, so it is a flicker and not
    // an opening. In "only in the middle" it is absent at both ends without a gap, so it is in
    // distinct alone.
    const Case cases[] = {
        {"nothing listed", {{}, {}, {}}, {}},
        {"opened and stayed", {{1}, {1, 2}, {1, 2}}, {{1, 2}, {}, {2}, {}}},
        {"closed and stayed away", {{1, 2}, {1}, {1}}, {{1, 2}, {}, {}, {2}}},
        {"gone for one sample", {{1, 2}, {1}, {1, 2}}, {{1, 2}, {2}, {}, {}}},
        {"opened, gone, back", {{1}, {1, 2}, {1}, {1, 2}}, {{1, 2}, {2}, {}, {}}},
        {"only in the middle", {{1}, {1, 2}, {1, 2}, {1}}, {{1, 2}, {}, {}, {}}},
        {"two flicker", {{1, 2, 3}, {3}, {1, 2, 3}}, {{1, 2, 3}, {1, 2}, {}, {}}},
        {"no samples", {}, {}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const auto summary = summarizeWindowListSamples(item.samples);
        // Comparing field by field lets a failure name the set that is wrong.
        EXPECT_EQ(summary.distinct, item.summary.distinct);
        EXPECT_EQ(summary.flicker, item.summary.flicker);
        EXPECT_EQ(summary.opened, item.summary.opened);
        EXPECT_EQ(summary.closed, item.summary.closed);
    }
}

} // namespace
} // namespace vorlane::probes
