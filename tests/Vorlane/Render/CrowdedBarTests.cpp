// A bar crowded by more and more items, through the whole pass (sizing, compaction, overflow and
// placement) with the default steps: the placed items never overlap and stay inside the length
// the bar may use, they shrink as items come and never grow back, their icons keep at least the
// smallest side the steps allow until even that cannot fit, and the bar never gets shorter for a
// newcomer.
#include "tests/Vorlane/Render/SizingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

class CrowdedBarTest : public sizing_test_support::SizingFixture {
protected:
    void SetUp() override {
        SizingFixture::SetUp();
        // The screen the bar was tried on.
        sizingHost->metrics = ScreenMetrics{{{0, 0}, {1280, 800}}, {{0, 0}, {1280, 800}}};
        // The Crowding page as it comes: no tightest gap of the user's own.
        auto bag = settings->bag(compactionOwner);
        bag.values.erase("gap-minimum");
        settings->seed(bag, compactionOwner);
    }

    // The placed frames of the items, in bar order.
    std::vector<platform::Rect> placedFrames() const {
        std::vector<platform::Rect> frames;
        const auto& placed = coordinator->placement().basePlacedFrames();
        for (const auto& view : coordinator->itemViews()) {
            const auto found = placed.find(view->identity());
            if (found != placed.end()) {
                frames.push_back(found->second);
            }
        }
        return frames;
    }
};

TEST_F(CrowdedBarTest, ItemsShrinkWithoutOverlapInsideTheBarAsTheyCome) {
    const ChromeConfig chrome = chromeStrategy->config;
    // The shrink-icons step halves the icon at most.
    const double smallestIcon = chrome.itemSize * 0.5;
    std::optional<double> previousWidth;
    std::optional<double> previousExtent;
    for (const int count : {1, 8, 23, 24, 25, 29, 33, 40, 47, 60, 66, 71, 90}) {
        SCOPED_TRACE(std::to_string(count) + " items");
        showIcons(count);
        const double availability = stages->bar.mainAxisAvailability(*coordinator);
        const double first = chrome.endPad;
        const double last = availability - chrome.endPad;
        const auto frames = placedFrames();
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(count));

        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_GE(frames[i].minX(), first - 0.5) << "item " << i << " starts before the bar";
            EXPECT_LE(frames[i].maxX(), last + 0.5) << "item " << i << " ends past the bar";
            if (i + 1 < frames.size()) {
                EXPECT_LE(frames[i].maxX(), frames[i + 1].minX() + 1e-6)
                    << "item " << i << " overlaps the next one";
            }
        }

        const double width = frames[0].width();
        if (previousWidth) {
            EXPECT_LE(width, *previousWidth + 1e-9) << "an item grew as another came";
        }
        previousWidth = width;
        const auto extent = coordinator->settled().contentExtent();
        ASSERT_TRUE(extent);
        if (previousExtent) {
            EXPECT_GE(*extent, *previousExtent - 1e-9) << "the bar got shorter as an item came";
        }
        previousExtent = extent;

        const auto icon = coordinator->sizingOutcome().settledIconSide();
        ASSERT_TRUE(icon);
        if (count * smallestIcon <= last - first) {
            EXPECT_GE(*icon, smallestIcon - 1e-9) << "the icons shrank below half their size";
            for (const auto& frame : frames) {
                EXPECT_GE(frame.width(), smallestIcon - 1e-9);
            }
        } else {
            // Past that, everything shrinks by one factor until the run is exactly as long as
            // the bar.
            EXPECT_NEAR(frames.back().maxX() - frames.front().minX(), last - first, 0.5);
        }
    }
}

} // namespace
} // namespace vorlane
