// What a self-check reads of the step header's Apply and Cancel pair, and the header drawn in a
// frame of its own size.
#include "Probes/Seam/SettingsStepHeaderPairReadings.h"

#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

namespace Pair = SettingsStepHeaderPairReadings;

class StepHeaderPairReadingsTest : public test_support::GuiTestSuite {};

struct Calls {
    int apply = 0;
    int cancel = 0;
};

SettingsStepActions previewing(const bool& active, Calls& calls) {
    auto actions = SettingsStepActions::inert();
    actions.historyStatusRead = [&active] {
        HistoryStepPresentation status;
        status.canStepBack = true;
        status.isActive = active;
        return status;
    };
    actions.applyHistoryStep = [&calls] { ++calls.apply; };
    actions.cancelHistoryStep = [&calls] { ++calls.cancel; };
    return actions;
}

TEST_F(StepHeaderPairReadingsTest, ThePairIsHiddenExactlyWhileNoVersionIsPreviewed) {
    bool active = false;
    Calls calls;
    SettingsStepHeaderControls header(previewing(active, calls));
    // Never shown in a window: the pair's own hidden flag is what counts.
    EXPECT_TRUE(Pair::applyHidden(header));
    EXPECT_TRUE(Pair::cancelHidden(header));
    active = true;
    header.applyPresentation();
    EXPECT_FALSE(Pair::applyHidden(header));
    EXPECT_FALSE(Pair::cancelHidden(header));
    active = false;
    header.applyPresentation();
    EXPECT_TRUE(Pair::applyHidden(header));
    EXPECT_TRUE(Pair::cancelHidden(header));
}

TEST_F(StepHeaderPairReadingsTest, EachClickReachesItsOwnAction) {
    bool active = true;
    Calls calls;
    SettingsStepHeaderControls header(previewing(active, calls));
    EXPECT_TRUE(Pair::clickApply(header));
    EXPECT_EQ(calls.apply, 1);
    EXPECT_EQ(calls.cancel, 0);
    EXPECT_TRUE(Pair::clickCancel(header));
    EXPECT_EQ(calls.apply, 1);
    EXPECT_EQ(calls.cancel, 1);
}

TEST_F(StepHeaderPairReadingsTest, TheDrawingHasTheFrameAndFindsBothStepButtonsInIt) {
    bool active = false;
    Calls calls;
    SettingsStepHeaderControls header(previewing(active, calls));
    EXPECT_FALSE(Pair::drawHeader(header, 0, 24));
    const auto drawing = Pair::drawHeader(header, 120, 24);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->bitmap.width, 120);
    EXPECT_EQ(drawing->bitmap.height, 24);
    for (const auto& frame : {drawing->stepBack, drawing->stepForward}) {
        EXPECT_GT(frame.width, 0);
        EXPECT_GT(frame.height, 0);
        EXPECT_GE(frame.x, 0);
        EXPECT_LE(frame.x + frame.width, 120);
        EXPECT_LE(frame.y + frame.height, 24);
    }
    // Back comes first, then forward, side by side.
    EXPECT_LE(drawing->stepBack.x + drawing->stepBack.width, drawing->stepForward.x);
    // The far right corner lies past both buttons and the hidden pair: the ground shows there.
    EXPECT_EQ(drawing->bitmap.pixel(119, 0), drawing->background);
}

} // namespace
} // namespace vorlane
