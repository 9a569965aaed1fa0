#include "Probes/Focus/FocusLiveApplyProbe.h"

#include "Probes/Focus/FocusProbeLines.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorlane::probes {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

const Rect area{Point{0, 25}, Size{1440, 800}};

TEST(FocusLiveApplyProbeTest, HideOthersNeedsBHiddenAndBothOthersFoundVisible) {
    struct Case {
        std::optional<bool> b, a, own;
        bool passed;
        const char* detail;
    };
    const Case cases[] = {
        {true, false, false, true, "B.isHidden=true A.isHidden=false self.isHidden=false"},
        // A hide that had not landed within the pause.
        {false, false, false, false, "B.isHidden=false A.isHidden=false self.isHidden=false"},
        // Hiding the frontmost application or this program.
        {true, true, false, false, "B.isHidden=true A.isHidden=true self.isHidden=false"},
        {true, false, true, false, "B.isHidden=true A.isHidden=false self.isHidden=true"},
        // A helper that is gone is not a hidden one, and a missing A or own application never
        // counts as visible.
        {std::nullopt, false, false, false,
         "B.isHidden=false A.isHidden=false self.isHidden=false"},
        {true, std::nullopt, false, false, "B.isHidden=true A.isHidden=true self.isHidden=false"},
        {true, false, std::nullopt, false, "B.isHidden=true A.isHidden=false self.isHidden=true"},
    };
    for (const auto& c : cases) {
        const auto reading = focusLiveHideOthersReading(c.b, c.a, c.own);
        EXPECT_EQ(reading.passed, c.passed) << c.detail;
        EXPECT_EQ(reading.detail, c.detail);
    }
}

TEST(FocusLiveApplyProbeTest, NinetyLegPassesOnlyAboveSeventyNineOnBothAxes) {
    EXPECT_EQ(focusLiveFillsReading(Rect{Point{72, 65}, Size{1296, 720}}, area),
              (FocusCriterionReading{true, "widthPct=90 heightPct=90"}));
    EXPECT_EQ(focusLiveFillsReading(Rect{Point{0, 25}, Size{1152, 640}}, area),
              (FocusCriterionReading{true, "widthPct=80 heightPct=80"}));
    EXPECT_EQ(focusLiveFillsReading(Rect{Point{0, 25}, Size{1151, 800}}, area),
              (FocusCriterionReading{false, "widthPct=79 heightPct=100"}));
    EXPECT_EQ(focusLiveFillsReading(std::nullopt, area),
              (FocusCriterionReading{false, "could not read back A's frame"}));
    // An area without extent gives -1, which is no fill.
    EXPECT_FALSE(focusLiveFillsReading(Rect{Point{0, 0}, Size{800, 600}}, Rect{}).passed);
}

TEST(FocusLiveApplyProbeTest, FiftyLegFailsOnAWidthThatWasIgnoredAndOnADegenerateArea) {
    EXPECT_EQ(focusLiveNarrowerReading(Rect{Point{0, 25}, Size{720, 800}}, area),
              (FocusCriterionReading{true, "widthPct=50"}));
    // A maximize that ignored the width share keeps the window at the whole width.
    EXPECT_EQ(focusLiveNarrowerReading(Rect{Point{0, 25}, Size{1440, 800}}, area),
              (FocusCriterionReading{false, "widthPct=100"}));
    EXPECT_EQ(focusLiveNarrowerReading(Rect{Point{0, 25}, Size{1152, 800}}, area),
              (FocusCriterionReading{false, "widthPct=80"}));
    // -1 is below 80 but measured nothing.
    EXPECT_EQ(focusLiveNarrowerReading(Rect{Point{0, 0}, Size{400, 300}},
                                       Rect{Point{0, 0}, Size{0, 800}}),
              (FocusCriterionReading{false, "widthPct=-1"}));
    EXPECT_EQ(focusLiveNarrowerReading(std::nullopt, area),
              (FocusCriterionReading{false, "could not read back A's frame"}));
}

TEST(FocusLiveApplyProbeTest, FullscreenLegNeedsTwoEqualReadFrames) {
    const Rect full{Point{0, 0}, Size{1440, 900}};
    EXPECT_EQ(focusLiveFullscreenReading(full, full),
              (FocusCriterionReading{true, "before=Optional((0.0, 0.0, 1440.0, 900.0)) "
                                           "after=Optional((0.0, 0.0, 1440.0, 900.0))"}));
    EXPECT_FALSE(focusLiveFullscreenReading(full, Rect{Point{1008, 585}, Size{432, 240}}).passed);
    EXPECT_FALSE(focusLiveFullscreenReading(full, std::nullopt).passed);
    EXPECT_EQ(focusLiveFullscreenReading(std::nullopt, std::nullopt),
              (FocusCriterionReading{false, "before=nil after=nil"}));
}

TEST(FocusLiveApplyProbeTest, RestoreNeedsBRunningAndShown) {
    EXPECT_EQ(focusLiveRestoresReading(false), (FocusCriterionReading{true, "B.isHidden=false"}));
    EXPECT_EQ(focusLiveRestoresReading(true), (FocusCriterionReading{false, "B.isHidden=true"}));
    EXPECT_EQ(focusLiveRestoresReading(std::nullopt),
              (FocusCriterionReading{false, "B.isHidden=true"}));
}

TEST(FocusLiveApplyProbeTest, HiddenDiffCountsOnlyApplicationsNewlyHidden) {
    EXPECT_EQ(focusLiveHiddenDiffReading({7, 9}, {7, 9}),
              (FocusCriterionReading{true, "before=2 after=2 diff=[]"}));
    // The user's hidden application shown meanwhile is no newly hidden one.
    EXPECT_EQ(focusLiveHiddenDiffReading({7, 9}, {9}),
              (FocusCriterionReading{true, "before=2 after=1 diff=[]"}));
    EXPECT_EQ(focusLiveHiddenDiffReading({7}, {7, 31, 12}),
              (FocusCriterionReading{false, "before=1 after=3 diff=[12, 31]"}));
}

TEST(FocusLiveApplyProbeTest, MaximizeLineWritesFramesWithFractionalDigits) {
    EXPECT_EQ(focusLiveMaximizeLine("focus-live-maximize-90-center",
                                    Rect{Point{72, 65}, Size{1296, 720}}, area, true),
              "PROBE focus-live-maximize-90-center: frame=(72.0, 65.0, 1296.0, 720.0) "
              "availableArea=(0.0, 25.0, 1440.0, 800.0) measured widthPct=90 heightPct=90");
    EXPECT_EQ(focusLiveMaximizeLine("focus-live-maximize-50-leading-top",
                                    Rect{Point{0, 25}, Size{720.5, 800}}, area, false),
              "PROBE focus-live-maximize-50-leading-top: frame=(0.0, 25.0, 720.5, 800.0) "
              "availableArea=(0.0, 25.0, 1440.0, 800.0) measured widthPct=50");
}

TEST(FocusProbeLinesTest, VerdictNamesTheFailuresOrEndsUnmeasured) {
    {
        test_support::RecordedOutput recorded;
        ProbeReport report(recorded.output());
        report.criterion("a", true);
        finishFocusProbe(report, "FOCUS LIVE APPLY", "FOCUS-LIVE");
        EXPECT_EQ(recorded.lines().back(), "FOCUS LIVE APPLY PROBE: OK");
        EXPECT_EQ(recorded.exits, std::vector<int>{0});
    }
    {
        test_support::RecordedOutput recorded;
        ProbeReport report(recorded.output());
        report.criterion("a", false);
        report.criterion("b", true);
        report.criterion("c", false);
        finishFocusProbe(report, "FOCUS LIVE APPLY", "FOCUS-LIVE");
        EXPECT_EQ(recorded.lines().back(), "FOCUS LIVE APPLY PROBE: FAIL a,c");
        EXPECT_EQ(recorded.exits, std::vector<int>{1});
    }
    {
        test_support::RecordedOutput recorded;
        ProbeReport report(recorded.output());
        finishFocusProbe(report, "FOCUS LIVE APPLY", "FOCUS-LIVE");
        EXPECT_EQ(recorded.exits, std::vector<int>{2});
    }
}

} // namespace
} // namespace vorlane::probes
