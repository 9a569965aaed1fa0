// The geometry authority legs and the group pressure staging on the program's bar, run on virtual
// time over the simulated screens: what each probe reads of a bar that works as it should.
#include "Probes/Layout/GeometryAuthorityProbe.h"
#include "Probes/Layout/GroupContainerCrossFitProbe.h"
#include "Probes/Layout/GroupCreatePressureProbe.h"
#include "Probes/Seam/BarReadings.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorlane::probes {
namespace {

// Holds the bar a test is probing so that TearDown can take it down even when an ASSERT leaves the
// test body early. For this to work, a test has to store the bar before its first assertion.
class LayoutPressureStagingTest : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        // Null means that the test took its bar down itself or received none. The bar goes first,
        // while the base suite is still set up.
        if (bar) {
            tearDownProbeBar(bar);
        }
        bar = nullptr;
        ProbeKitSuite::TearDown();
    }

    std::shared_ptr<BarController> bar;
};

TEST_F(LayoutPressureStagingTest, DrawnFitOnTheCrowdedBarKeepsEveryIconInItsCell) {
    for (const bool protectedLeg : {false, true}) {
        const auto measure = settle(GeometryAuthority::measureDrawnFit(protectedLeg, stage()));
        bar = measure.bar;
        ASSERT_TRUE(measure.reading) << protectedLeg;
        const auto& reading = *measure.reading;
        // A walk that measured too few items could stay within the overhang limit and prove
        // nothing, so the count is checked too.
        EXPECT_GE(reading.walk.measured, GeometryAuthority::drawnFitWindowCount) << protectedLeg;
        EXPECT_LE(reading.walk.worstOverhang, GeometryAuthority::tolerance)
            << GeometryAuthority::drawnFitDetail(reading);
        EXPECT_TRUE(GeometryAuthority::terminalEngaged(reading))
            << GeometryAuthority::drawnFitDetail(reading);
        EXPECT_TRUE(GeometryAuthority::landsExactly(reading))
            << GeometryAuthority::drawnFitDetail(reading);
        // Only the protected leg keeps a section out of compaction.
        EXPECT_EQ(reading.walk.protectedItems > 0, protectedLeg)
            << GeometryAuthority::drawnFitDetail(reading);
        EXPECT_TRUE(GeometryAuthority::drawnFitPassed(reading, protectedLeg));
        // The next leg overwrites the field, so this leg's bar has to be taken down here or the
        // fixture would lose it. Clearing the field keeps TearDown from repeating the work after
        // the second leg.
        tearDownProbeBar(bar);
        bar = nullptr;
    }
}

TEST_F(LayoutPressureStagingTest, AnOutsideDragMovesTheViewsButNotTheBasis) {
    const auto measure = settle(GeometryAuthority::measureDragBasis(stage()));
    bar = measure.bar;
    ASSERT_TRUE(measure.reading) << measure.failure;
    const auto& reading = *measure.reading;
    EXPECT_GE(reading.basis.compared, 3);
    EXPECT_TRUE(reading.offsetLive);
    // The views must really have moved; otherwise the next check, that the basis stayed within
    // tolerance, would also hold for a drag that did nothing.
    EXPECT_GT(reading.shift.liveShiftFromBase, 0.0);
    EXPECT_LE(reading.shift.midDragDelta, GeometryAuthority::tolerance);
    EXPECT_TRUE(GeometryAuthority::dragBasisPassed(reading))
        << GeometryAuthority::dragBasisDetail(reading);
    // The drag ended without a drop: nothing was added to the bar.
    EXPECT_EQ(reading.basis.compared, static_cast<int>(inspection::itemViews(*bar).size()));
}

TEST_F(LayoutPressureStagingTest, AGroupMadeUnderPressureIsScaledAndFitsItsContainer) {
    const auto staged = settle(GroupPressure::stageGroupUnderPressure(3, stage()));
    bar = staged.bar;
    ASSERT_TRUE(staged.record);
    ASSERT_TRUE(staged.groupView);
    EXPECT_TRUE(staged.pressureIsReal);
    const auto windows = GroupPressure::fixtureWindows();
    // Vectors compare in order, so the record has to list 220 first and 221 second.
    EXPECT_EQ(staged.record->memberIdentities,
              (std::vector<ItemIdentity>{windows[220].identity, windows[221].identity}));
    EXPECT_EQ(inspection::userGroupRecords(*bar).size(), 1u);

    const auto cross = GroupCrossFit::read(staged);
    EXPECT_EQ(cross.memberViews, 2);
    EXPECT_TRUE(GroupCrossFit::passed(cross)) << GroupCrossFit::detail(cross);

    // Both readings are taken from the one staged group, so they judge the same state.
    const auto along = GroupCreatePressure::read(staged);
    EXPECT_EQ(along.planScales.size(), 2u);
    EXPECT_TRUE(GroupCreatePressure::passed(along)) << GroupCreatePressure::detail(along);
}

} // namespace
} // namespace vorlane::probes
