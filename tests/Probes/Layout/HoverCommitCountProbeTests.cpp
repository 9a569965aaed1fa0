// The hover commit count probe's selection and fixture bar.
#include "Probes/Layout/HoverCommitCountProbe.h"

#include "Probes/Kit/DragProbeGeometry.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::probes::HoverCommitCountProbe {
namespace {

TEST(HoverCommitSelection, OnlyTheTwoAcceptedValuesSelectALeg) {
    struct Case {
        std::optional<std::string> value;
        std::optional<std::string> requested;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"HOVER-COMMIT-SHIFT", "HOVER-COMMIT-SHIFT"},
        {"HOVER-COMMIT-DRAFT", "HOVER-COMMIT-DRAFT"},
        {"hover-commit-shift", std::nullopt},
        {"HOVER-COMMIT-SHIFT ", std::nullopt},
        {"HOVER-COMMIT", std::nullopt},
        {"1", std::nullopt},
    };
    for (const auto& c : cases) {
        ProbeLaunch launch;
        if (c.value) {
            launch.environment.emplace(std::string(hoverCommitVariable), *c.value);
        }
        EXPECT_EQ(requestedValue(launch), c.requested) << c.value.value_or("(absent)");
    }
}

TEST(HoverCommitFixture, ThreeWindowsInOrder) {
    const auto windows = fixtureWindows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0], makeDragProbeWindow("a", "A"));
    EXPECT_EQ(windows[1], makeDragProbeWindow("b", "B"));
    EXPECT_EQ(windows[2], makeDragProbeWindow("c", "C"));
}

TEST(HoverCommitFixture, UndrawnFixturesAreThoseWithoutAView) {
    const auto windows = fixtureWindows();
    EXPECT_TRUE(
        undrawnFixtures(windows, {"probe.drag.c", "x", "probe.drag.a", "probe.drag.b"}).empty());
    EXPECT_EQ(undrawnFixtures(windows, {"probe.drag.b"}),
              (std::vector<std::string>{"probe.drag.a", "probe.drag.c"}));
    EXPECT_EQ(undrawnFixtures(windows, {}),
              (std::vector<std::string>{"probe.drag.a", "probe.drag.b", "probe.drag.c"}));
}

// Snapshots stand in as numbers; absent is none.
using Shots = std::vector<std::optional<int>>;

TEST(HoverCommitTally, CountsEachChangeOfTheCommittedState) {
    struct Case {
        const char* name;
        Shots settle; // before the enter, after it, after the first move
        Shots sweep;
        int settleCommits;
        int sweepCommits;
    };
    const Case cases[] = {
        {"nothing ever committed", {std::nullopt, std::nullopt, std::nullopt}, Shots(8), 0, 0},
        {"committed on enter, still after", {std::nullopt, 1, 1}, Shots(8, 1), 1, 0},
        {"present after the enter, gone after the first move",
         {std::nullopt, 1, std::nullopt},
         Shots(8),
         2,
         0},
        {"enter and first move both change", {std::nullopt, 1, 2}, Shots(8, 2), 2, 0},
        {"a change at the first still move, stable after", {std::nullopt, 1, 1}, Shots(8, 3), 1, 1},
        {"flips back and forth", {std::nullopt, 1, 1}, {2, 1, 2, 1, 2, 1, 2, 1}, 1, 8},
        {"dropped during the sweep",
         {std::nullopt, 1, 1},
         {1, 1, 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         1,
         1},
    };
    for (const auto& c : cases) {
        CommitTally<int> tally;
        tally.settle(c.settle[0], c.settle[1], c.settle[2]);
        for (const auto& shot : c.sweep) {
            tally.sweep(shot);
        }
        EXPECT_EQ(tally.settleCommits, c.settleCommits) << c.name;
        EXPECT_EQ(tally.sweepCommits, c.sweepCommits) << c.name;
    }
}

TEST(HoverCommitVerdict, HoldsOnlyForOneSettlingCommitAndAStillSweep) {
    struct Case {
        LegReading reading;
        bool passes;
        const char* detail;
    };
    const Case cases[] = {
        {{1, 0, true, std::nullopt, 3},
         true,
         "sweep=8 sweepCommits=0 settleCommits=1 geometryStill=true placed=3"},
        {{0, 0, true, std::nullopt, 3},
         false,
         "sweep=8 sweepCommits=0 settleCommits=0 geometryStill=true placed=3"},
        {{2, 1, true, std::nullopt, 3},
         false,
         "sweep=8 sweepCommits=1 settleCommits=2 geometryStill=true placed=3"},
        {{1, 0, false, std::nullopt, 3},
         false,
         "sweep=8 sweepCommits=0 settleCommits=1 geometryStill=false placed=3"},
        {{2, 0, true, true, 3},
         true,
         "sweep=8 sweepCommits=0 settleCommits=2 geometryStill=true draftInstalled=true placed=3"},
        {{2, 0, true, false, 3},
         false,
         "sweep=8 sweepCommits=0 settleCommits=2 geometryStill=true draftInstalled=false "
         "placed=3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(legPasses(c.reading), c.passes) << c.detail;
        EXPECT_EQ(legDetail(c.reading), c.detail);
    }
}

class HoverCommitFixtureBarTest : public test_support::ProbeKitSuite {};

TEST_F(HoverCommitFixtureBarTest, TheStartedBarDrawsTheThreeWindows) {
    auto fixture = settle(makeFixtureBar(stage()));
    ASSERT_TRUE(fixture.controller);
    std::vector<std::string> drawn;
    for (const auto& view : probeTopLevelViews(*fixture.controller)) {
        drawn.push_back(view.identity().token);
    }
    tearDownProbeBar(fixture.controller);
    EXPECT_EQ(fixture.windows, fixtureWindows());
    EXPECT_TRUE(undrawnFixtures(fixture.windows, drawn).empty());
}

} // namespace
} // namespace vorlane::probes::HoverCommitCountProbe
