// The drag probes' fixture bar on virtual time: it lists the given windows, in order, on its one
// Space, and shows each once.
#include "Probes/Kit/DragProbeFixture.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::probes {
namespace {

class DragProbeFixtureTest : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        if (bar.controller) {
            tearDownProbeBar(bar.controller);
        }
        bar = {};
        ProbeKitSuite::TearDown();
    }

    void build(std::vector<WindowInfo> windows) {
        bar = settle(makeFixtureBar(std::move(windows), stage()));
        ASSERT_NE(bar.controller, nullptr);
    }

    DragFixtureBar bar;
};

TEST_F(DragProbeFixtureTest, TheBarShowsTheGivenWindowsOnItsOneSpace) {
    const std::vector<WindowInfo> given = {makeDragProbeWindow("b", "B"),
                                           makeDragProbeWindow("a", "A")};
    build(given);
    EXPECT_EQ(bar.windows->windows, given);
    EXPECT_EQ(bar.spaces->currentSpaceID, dragProbeSpaceID);
    ASSERT_EQ(bar.spaces->rosterBySpace.size(), 1u);
    EXPECT_EQ(bar.spaces->rosterBySpace.at(std::string(dragProbeSpaceID)), bar.windows->windows);
    const auto order = probeBarOrder(*bar.controller);
    EXPECT_EQ(std::count(order.begin(), order.end(), "probe.drag.a"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "probe.drag.b"), 1);
}

} // namespace
} // namespace vorlane::probes
