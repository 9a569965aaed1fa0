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

class HoverCommitFixtureBarTest : public test_support::ProbeKitSuite {};

TEST_F(HoverCommitFixtureBarTest, TheStartedBarDrawsTheThreeWindows) {
    auto fixture = settle(makeFixtureBar(stage()));
    ASSERT_TRUE(fixture.controller);
    std::vector<std::string> drawn;
    for (const auto& view : probeTopLevelViews(*fixture.controller)) {
        drawn.push_back(view->identity().token);
    }
    tearDownProbeBar(fixture.controller);
    EXPECT_EQ(fixture.windows, fixtureWindows());
    EXPECT_TRUE(undrawnFixtures(fixture.windows, drawn).empty());
}

} // namespace
} // namespace vorlane::probes::HoverCommitCountProbe
