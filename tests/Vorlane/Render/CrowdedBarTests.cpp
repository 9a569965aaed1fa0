// A bar crowded by more and more items, through the whole pass (sizing, compaction, overflow and
// placement) with the default steps: the placed items stay inside the length the bar may use and
// in their order, overlap their neighbours by no more than the tightest gap allows (not at all
// when it is 0), shrink as items come and never grow back, keep at least the smallest icon the
// steps allow until even that cannot fit, and the bar never gets shorter for a newcomer.
#include "tests/Vorlane/Render/SizingTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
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
    }

    // The Crowding page's tightest gap as stored, absent for the page as it comes.
    void storeTightestGap(std::optional<std::string> text) {
        auto bag = settings->bag(compactionOwner);
        bag.values.erase("gap-minimum");
        settings->seed(bag, compactionOwner);
        if (text) {
            setSetting(compactionOwner, "gap-minimum", *text);
        }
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

TEST_F(CrowdedBarTest, ItemsShrinkInsideTheBarAsTheyComeOverlappingNoMoreThanTheTightestGap) {
    const ChromeConfig chrome = chromeStrategy->config;
    // The shrink-icons step halves the icon at most.
    const double smallestIcon = chrome.itemSize * 0.5;
    struct Mode {
        std::optional<std::string> stored;
        // How far an item may lie over the one before it, as a share of its icon's side: the
        // gap is the icon's pad (2/9 of its side) times the tightest gap.
        double overlapShare;
    };
    const Mode modes[] = {{std::nullopt, 3.375 * 2.0 / 9.0}, {"0", 0.0}};
    for (const auto& mode : modes) {
        SCOPED_TRACE("tightest gap " + mode.stored.value_or("as it comes"));
        storeTightestGap(mode.stored);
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
            const auto icon = coordinator->sizingOutcome().settledIconSide();
            ASSERT_TRUE(icon);

            for (std::size_t i = 0; i < frames.size(); ++i) {
                EXPECT_GE(frames[i].minX(), first - 0.5)
                    << "item " << i << " starts before the bar";
                EXPECT_LE(frames[i].maxX(), last + 0.5) << "item " << i << " ends past the bar";
                if (i + 1 < frames.size()) {
                    EXPECT_GT(frames[i + 1].minX(), frames[i].minX())
                        << "item " << i + 1 << " left its place";
                    EXPECT_LE(frames[i].maxX() - frames[i + 1].minX(),
                              mode.overlapShare * *icon + 1e-6)
                        << "item " << i << " lies too far over the next one";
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

            if (count * smallestIcon <= last - first) {
                EXPECT_GE(*icon, smallestIcon - 1e-9) << "the icons shrank below half their size";
                for (const auto& frame : frames) {
                    EXPECT_GE(frame.width(), smallestIcon - 1e-9);
                }
            } else if (mode.overlapShare == 0.0) {
                // Past that, everything shrinks by one factor until the run is exactly as long
                // as the bar.
                EXPECT_NEAR(frames.back().maxX() - frames.front().minX(), last - first, 0.5);
            }
        }
    }
}

} // namespace
} // namespace vorlane
