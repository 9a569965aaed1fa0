// The click, focus and drag probe's judgements: the page bodies it reads, the subview order, the
// raised windows, the presses with their control, the drag readings, the cursor and the verdict.
#include "Probes/CanvasContainment/CanvasClickFocusDragContainmentProbe.h"

#include "Hosting/Canvas/CanvasPages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

TEST(CanvasClickFocusDragProbe, ThePageBodyIsWhatFollowsTheLastBodyTagUpToItsClose) {
    struct Case {
        std::string page;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"<html><body><canvas></canvas></body></html>", "<canvas></canvas>"},
        // Without a body tag the whole page is judged.
        {"<canvas id=x></canvas>", "<canvas id=x></canvas>"},
        // The last opening tag counts, the first closing tag after it ends the body.
        {"<body>early</body><body>late</body>tail</body>", "late"},
        {"<body></body>", ""},
        {"<body>never closed", "never closed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canvasPageBodyText(c.page), c.body) << c.page;
    }
}

TEST(CanvasClickFocusDragProbe, ABodyNeedsADrawTargetAndNothingNativelyDraggable) {
    struct Case {
        const char* body;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"<canvas id=\"vorlane-shader\"></canvas>", true},
        {"<div><iframe id=\"f\"></iframe></div>", true},
        {"<p>nothing to draw into</p>", false},
        {"<canvas></canvas><img src=\"x\">", false},
        {"<iframe></iframe><a href=\"x\">link</a>", false},
        {"<canvas draggable=\"true\"></canvas>", false},
        // An anchor followed by a line break escapes the "<a " test, as the rule says.
        {"<canvas></canvas><a\nhref=\"x\">", true},
    };
    for (const auto& c : cases) {
        const auto judged = judgeCanvasPageBody(c.body);
        EXPECT_EQ(judged.passed, c.passes) << c.body;
        EXPECT_EQ(judged.detail, std::string("body=") + c.body);
    }
}

TEST(CanvasClickFocusDragProbe, TheShippedPagesEachCarryOneDrawTargetAndNothingDraggable) {
    for (const std::string* page : {&ShaderCanvasDocument::html(), &MediaCanvasDocument::html()}) {
        EXPECT_TRUE(judgeCanvasPageBody(canvasPageBodyText(*page)).passed) << *page;
    }
    EXPECT_EQ(pageBodyCriterion("media"),
              "leg-d-media-pages-own-body-carries-one-draw-target-and-nothing-natively-draggable");
}

TEST(CanvasClickFocusDragProbe, TheSurfaceMustLieBelowTheItemsAmongTheContentSubviews) {
    EXPECT_EQ(judgeSurfaceBelowItems(0, 1),
              (CriterionJudgement{true, "surfaceIndex=0 itemIndex=1"}));
    EXPECT_EQ(judgeSurfaceBelowItems(2, 1),
              (CriterionJudgement{false, "surfaceIndex=2 itemIndex=1"}));
    EXPECT_EQ(judgeSurfaceBelowItems(std::nullopt, 1), (CriterionJudgement{false, "not siblings"}));
    EXPECT_EQ(judgeSurfaceBelowItems(0, std::nullopt), (CriterionJudgement{false, "not siblings"}));
}

TEST(CanvasClickFocusDragProbe, OnlyExactlyTheExpectedWindowRaisedPasses) {
    struct Case {
        std::vector<std::string> raised;
        bool passes;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {{"probe.drag.cf0"}, true, "[probe.drag.cf0]"},
        {{}, false, "[]"},
        {{"probe.drag.cf1"}, false, "[probe.drag.cf1]"},
        {{"probe.drag.cf0", "probe.drag.cf0"}, false, "[probe.drag.cf0,probe.drag.cf0]"},
        {{"probe.drag.cf0", "probe.drag.cf2"}, false, "[probe.drag.cf0,probe.drag.cf2]"},
    };
    for (const auto& c : cases) {
        const auto judged = judgeItemClick("probe.drag.cf0", "probe.drag.cf0", c.raised);
        EXPECT_EQ(judged.passed, c.passes) << c.shown;
        EXPECT_EQ(judged.detail,
                  std::string("clicked=probe.drag.cf0 expected=probe.drag.cf0 raised=") + c.shown);
    }
}

TEST(CanvasClickFocusDragProbe, APressCountsOnlyOnAnActiveWindowWhoseControlReacted) {
    const PressStaging measured{true, true};
    EXPECT_EQ(judgeRightClick(2, 2, measured), (CriterionJudgement{true, "before=2 after=2"}));
    EXPECT_TRUE(judgeRightClick(3, 2, measured).passed) << "a window that went away is no new one";
    EXPECT_FALSE(judgeRightClick(2, 3, measured).passed);
    // A press that reached nothing at all proves nothing about the canvas.
    EXPECT_EQ(judgeRightClick(2, 2, {true, false}),
              (CriterionJudgement{false, "before=2 after=2 control did not react"}));
    EXPECT_EQ(judgeRightClick(2, 2, {false, true}),
              (CriterionJudgement{false, "before=2 after=2 the canvas window was not active"}));

    EXPECT_EQ(judgeLeftClickFocus("nil", "QWindow", false, measured),
              (CriterionJudgement{true, "before=nil after=QWindow canvasHoldsFocus=false"}));
    EXPECT_FALSE(judgeLeftClickFocus("nil", "QWebEngineView", true, measured).passed);
    for (const PressStaging staging :
         {PressStaging{true, false}, PressStaging{false, true}, PressStaging{false, false}}) {
        const auto unmeasured = judgeLeftClickFocus("nil", "nil", false, staging);
        EXPECT_FALSE(unmeasured.passed) << unmeasured.detail;
    }
}

TEST(CanvasClickFocusDragProbe, ADragOffersNothingOnlyWhenEveryReadingSaysSo) {
    const CanvasDragReadings sealed{true, false, 0};
    EXPECT_EQ(judgeDragOffersNothing(sealed),
              (CriterionJudgement{true, "dragstartPrevented=true dragoverAccepted=false mask=0"}));
    const std::vector<CanvasDragReadings> failing = {
        {false, false, 0},        {true, true, 0},         {true, false, 1},
        {std::nullopt, false, 0}, {true, std::nullopt, 0},
    };
    for (const auto& readings : failing) {
        const auto judged = judgeDragOffersNothing(readings);
        EXPECT_FALSE(judged.passed) << judged.detail;
    }
    EXPECT_EQ(judgeDragOffersNothing({std::nullopt, std::nullopt, 0}).detail,
              "dragstartPrevented=nil dragoverAccepted=nil mask=0");
}

TEST(CanvasClickFocusDragProbe, OnlyTheDefaultCursorsPass) {
    EXPECT_EQ(judgeComputedCursor("auto"), (CriterionJudgement{true, "computed cursor=auto"}));
    EXPECT_TRUE(judgeComputedCursor("default").passed);
    EXPECT_FALSE(judgeComputedCursor("pointer").passed);
    EXPECT_EQ(judgeComputedCursor(""), (CriterionJudgement{false, "computed cursor="}));
    EXPECT_EQ(judgeComputedCursor(std::nullopt),
              (CriterionJudgement{false, "computed cursor=nil"}));
}

TEST(CanvasClickFocusDragProbe, TheVerdictNamesEveryFailureInReportOrder) {
    const auto passed = clickFocusDragVerdict({});
    EXPECT_EQ(passed.status, 0);
    ASSERT_EQ(passed.lines.size(), 1u);
    EXPECT_EQ(passed.lines.front(),
              "OK CANVAS-CLICK-FOCUS-DRAG " + std::string(canvasClickFocusDragPassText));

    const auto failed = clickFocusDragVerdict({"leg-a-x", "leg-e-y"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.lines,
              (std::vector<std::string>{"PROBE CANVAS-CLICK-FOCUS-DRAG FAILURES: leg-a-x, leg-e-y",
                                        "FAIL CANVAS-CLICK-FOCUS-DRAG failed: leg-a-x, leg-e-y"}));
}

} // namespace
} // namespace vorlane::probes
