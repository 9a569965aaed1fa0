// The reseed pressure probe's pure rules: the drift between two drawn item lists, the walk that
// finds the first window count at which the icons shrink, and the verdicts and detail texts of
// its two frames.
#include "Probes/DragGeometry/ReseedPressureProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vorlane::probes::ReseedPressureChecks {
namespace {

DropRepositionMapping::RenderedItem item(const std::string& token, double start, double end) {
    return {ItemIdentity{token}, "primary", start, end};
}

TEST(ReseedPressureDrift, IsTheLargestEndMovementOverTheReferenceItems) {
    const RenderedItems reference{item("a", 10, 50), item("b", 60, 100)};
    struct Case {
        const char* what;
        RenderedItems current;
        double drift;
    };
    const std::vector<Case> cases{
        {"unchanged, in another order", {item("b", 60, 100), item("a", 10, 50)}, 0},
        {"one end moved", {item("a", 10, 50), item("b", 60, 103.5)}, 3.5},
        {"a start moved back", {item("a", 2, 50), item("b", 60, 100)}, 8},
        {"an extra item does not count",
         {item("a", 10, 50), item("b", 60, 100), item("c", 0, 900)},
         0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(renderedItemDrift(reference, c.current), c.drift) << c.what;
    }
    EXPECT_EQ(renderedItemDrift({}, reference), 0) << "an empty reference";
}

TEST(ReseedPressureDrift, IsInfiniteWhenAReferenceItemIsNoLongerDrawn) {
    const RenderedItems reference{item("a", 10, 50), item("b", 60, 100)};
    const RenderedItems joined{item("group:1", 10, 100)};
    EXPECT_TRUE(std::isinf(renderedItemDrift(reference, joined)));
    PressureReading reading;
    reading.reflow = 4;
    reading.seedDrift = renderedItemDrift(reference, joined);
    EXPECT_FALSE(pressurePassed(reading));
    EXPECT_NE(pressureDetail(reading).find(" seedDrift=inf seedNamesWhatIsDrawn=false "),
              std::string::npos)
        << pressureDetail(reading);
}

// Runs the search against a bar whose icons shrink from `threshold` windows on; answers the
// answer and the sizes tried, in order.
std::pair<std::optional<int>, std::vector<int>> search(int base, int estimate, int threshold) {
    ContentFitBoundarySearch walk(base, estimate);
    std::vector<int> tried;
    while (!walk.finished() && tried.size() < 200) {
        tried.push_back(walk.size());
        walk.record(walk.size() >= threshold);
    }
    return {walk.answer(), tried};
}

TEST(ReseedPressureBoundary, FindsTheFirstShrinkingCountFromEitherSide) {
    struct Case {
        const char* what;
        int base;
        int estimate;
        int threshold;
        std::vector<int> tried;
    };
    const std::vector<Case> cases{
        {"a start that fits walks up", 2, 5, 8, {5, 6, 7, 8}},
        {"a start already shrunk walks down, then up to the boundary", 2, 9, 7, {9, 8, 7, 6, 7}},
        {"a start at the boundary walks down once and back", 2, 7, 7, {7, 6, 7}},
        {"an estimate below the base starts at the base", 2, 0, 4, {2, 3, 4}},
        {"a shrunk start with no estimate above the base is the answer", 2, 1, 1, {2}},
        {"a walk down that reaches the base still shrunk stops there", 2, 5, 0, {5, 4, 3, 2}},
    };
    for (const auto& c : cases) {
        const auto [answer, tried] = search(c.base, c.estimate, c.threshold);
        EXPECT_EQ(tried, c.tried) << c.what;
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(*answer, c.tried.back()) << c.what;
    }
}

TEST(ReseedPressureBoundary, GivesUpAfterItsStepBudget) {
    const auto [answer, tried] = search(2, 3, std::numeric_limits<int>::max());
    EXPECT_FALSE(answer);
    EXPECT_EQ(tried.size(), 1u + ContentFitBoundarySearch::stepLimit)
        << "the first try and then one budget of steps";
    EXPECT_EQ(tried.back(), 3 + ContentFitBoundarySearch::stepLimit);
}

TEST(ReseedPressureBoundary, EstimatesWholePitchesInsideTheEndPads) {
    EXPECT_EQ(contentFitEstimate(1440, 10, 48.9, 2), 29);
    EXPECT_EQ(contentFitEstimate(15, 10, 48.9, 2), 0) << "a band narrower than its pads";
    EXPECT_EQ(contentFitEstimate(1440, 10, 1.0, 2), 2) << "a pitch too small to count with";
}

TEST(ReseedPressureSpan, PassesOnlyWhenAHuggingBarsSpanFollowsItsContent) {
    const SpanReading following{300, 280, 300.2, 280.1, 1440};
    EXPECT_TRUE(spanPassed(following));
    EXPECT_EQ(spanDetail(following), "span=300.0>280.0 content=300.2>280.1 band=1440.0 "
                                     "hugging=true contentMoved=true spanFollowed=true");
    struct Case {
        const char* what;
        SpanReading reading;
        const char* piece;
    };
    const std::vector<Case> failing{
        {"a bar spanning its whole edge", {1440, 1440, 300, 280, 1440}, "hugging=false"},
        {"content that did not move", {300, 300, 300, 300.4, 1440}, "contentMoved=false"},
        {"a span that stayed", {300, 300, 300, 280, 1440}, "spanFollowed=false"},
    };
    for (const auto& c : failing) {
        EXPECT_FALSE(spanPassed(c.reading)) << c.what;
        EXPECT_NE(spanDetail(c.reading).find(c.piece), std::string::npos)
            << c.what << ": " << spanDetail(c.reading);
    }
}

TEST(ReseedPressureVerdict, NeedsAReflowASeedOfWhatIsDrawnAndNoPendingReseed) {
    PressureReading healthy;
    healthy.windows = 29;
    healthy.iconBefore = 38.5;
    healthy.iconAfter = 40;
    healthy.reflow = 12;
    healthy.seedDrift = 0.25;
    healthy.topLevelBefore = 30;
    healthy.topLevelAfter = 29;
    EXPECT_TRUE(pressurePassed(healthy));
    EXPECT_EQ(pressureDetail(healthy),
              "windows=29 iconSide=38.5>40.0 scalarMoved=true barReflowed=true seedDrift=0.2 "
              "seedNamesWhatIsDrawn=true gateHeldOpen=false topLevel=30>29");

    auto still = healthy;
    still.reflow = 0.5;
    EXPECT_FALSE(pressurePassed(still)) << "a bar that did not reflow";
    auto pending = healthy;
    pending.reseedPending = true;
    EXPECT_FALSE(pressurePassed(pending)) << "a reseed left pending";
    auto stale = healthy;
    stale.seedDrift = 0.6;
    EXPECT_FALSE(pressurePassed(stale)) << "a seed that no longer names what is drawn";

    auto sameSide = healthy;
    sameSide.iconAfter = sameSide.iconBefore;
    EXPECT_TRUE(pressurePassed(sameSide)) << "the icon side only reports";
    EXPECT_NE(
        pressureDetail(sameSide).find(" unmeasured=scalarMoved(no rung crossed) barReflowed="),
        std::string::npos)
        << pressureDetail(sameSide);
}

} // namespace
} // namespace vorlane::probes::ReseedPressureChecks
