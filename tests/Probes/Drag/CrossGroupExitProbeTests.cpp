// The cross-group exit probe's counts: the dragged member counts wherever it is shown, as a loose
// view or as a cell of any group; an identity shown by two top-level views is a duplicate while
// hidden ones are not; every other fixture must be shown exactly once, a cell of a hidden group
// not counting as shown; and the verdict needs every sample clean, the drag held and the others
// once, never passing on no sample at all. On a fixture bar on virtual time a sample reads the
// bar's own views: every window once and no drag at rest, the member withheld and the drag held
// while it is dragged out of its group.
#include "Probes/Drag/CrossGroupExitProbe.h"
#include "Probes/Kit/DragProbeFixture.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/StoreDriving.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using Surface = ProbeMemberSurfaces::Surface;

const std::string member = "probe.drag.b3";
const std::vector<std::string> others = {"probe.drag.a1", "probe.drag.p1"};

ContainerViewSighting loose(std::string identity, bool hidden = false) {
    return {std::move(identity), hidden, {}, 0};
}

ContainerViewSighting groupSighting(std::string token, std::vector<Surface> cells,
                                    bool hidden = false) {
    return {std::move(token), hidden, std::move(cells), 0};
}

struct CountCase {
    const char* name;
    std::vector<ContainerViewSighting> views;
    int memberVisible;
    int duplicates;
    std::vector<std::string> othersNotOnce;
};

TEST(CrossGroupExitCountTest, TheMemberDuplicatesAndOthersAreCountedAsShown) {
    const auto a = groupSighting("group:A", {{"probe.drag.a1", false}});
    const std::vector<CountCase> cases = {
        {"withheld everywhere", {a, loose(member, true), loose("probe.drag.p1")}, 0, 0, {}},
        {"a loose member shown", {a, loose(member), loose("probe.drag.p1")}, 1, 0, {}},
        {"a member cell shown in a group",
         {groupSighting("group:A", {{"probe.drag.a1", false}, {member, false}}),
          loose("probe.drag.p1")},
         1,
         0,
         {}},
        {"a member cell shown inside a hidden group",
         {groupSighting("group:B", {{member, false}}, true), a, loose("probe.drag.p1")},
         1,
         0,
         {}},
        {"a hidden member cell",
         {groupSighting("group:A", {{"probe.drag.a1", false}, {member, true}}),
          loose("probe.drag.p1")},
         0,
         0,
         {}},
        {"two shown views of one identity",
         {a, loose("probe.drag.p1"), loose("probe.drag.p1")},
         0,
         1,
         {"probe.drag.p1"}},
        {"a hidden second view is no duplicate",
         {a, loose("probe.drag.p1"), loose("probe.drag.p1", true)},
         0,
         0,
         {}},
        {"an other missing", {a}, 0, 0, {"probe.drag.p1"}},
        {"an other only in a hidden group",
         {groupSighting("group:A", {{"probe.drag.a1", false}}, true), loose("probe.drag.p1")},
         0,
         0,
         {"probe.drag.a1"}},
        {"an other hidden as a cell",
         {groupSighting("group:A", {{"probe.drag.a1", true}}), loose("probe.drag.p1")},
         0,
         0,
         {"probe.drag.a1"}},
        {"an empty bar", {}, 0, 0, {"probe.drag.a1", "probe.drag.p1"}},
    };
    for (const auto& c : cases) {
        const auto counts = countCrossGroupSightings(c.views, member, others);
        EXPECT_EQ(counts.memberVisible, c.memberVisible) << c.name;
        EXPECT_EQ(counts.duplicateIdentities, c.duplicates) << c.name;
        EXPECT_EQ(counts.othersNotOnce, c.othersNotOnce) << c.name;
    }
}

CrossGroupSample clean(std::string summary) {
    CrossGroupSample sample;
    sample.dragHeld = true;
    sample.othersOnce = true;
    sample.summary = std::move(summary);
    return sample;
}

TEST(CrossGroupExitVerdictTest, EverySampleMustBeCleanWithTheDragHeldAndTheOthersOnce) {
    const std::vector<CrossGroupSample> passing = {clean("one"), clean("two"), clean("three")};
    EXPECT_TRUE(crossGroupExitHolds(passing));
    EXPECT_FALSE(crossGroupExitHolds({}));
    for (int field = 0; field < 4; ++field) {
        auto samples = passing;
        auto& spoiled = samples[1];
        if (field == 0) {
            spoiled.memberVisible = 1;
        } else if (field == 1) {
            spoiled.duplicateIdentities = 1;
        } else if (field == 2) {
            spoiled.dragHeld = false;
        } else {
            spoiled.othersOnce = false;
        }
        EXPECT_FALSE(crossGroupExitHolds(samples)) << field;
    }
}

TEST(CrossGroupExitVerdictTest, TheDetailGivesTheMaximaBothRulesAndEverySummary) {
    auto second = clean("two");
    second.memberVisible = 2;
    second.dragHeld = false;
    auto third = clean("three");
    third.duplicateIdentities = 1;
    EXPECT_EQ(crossGroupExitDetail({clean("one"), second, third}),
              "memberVisibleMax=2 dupIdentitiesMax=1 dragHeldEverySample=false "
              "othersOnceEverySample=true | one || two || three");
    EXPECT_EQ(crossGroupExitDetail({}),
              "memberVisibleMax=0 dupIdentitiesMax=0 dragHeldEverySample=false "
              "othersOnceEverySample=false | ");
}

TEST(CrossGroupExitVerdictTest, TheDraggedReferenceNamesItsIdentityAndWhetherItIsASpace) {
    EXPECT_EQ(describeDraggedRef({ItemIdentity{member}, false}), member + " spacesTile=false");
    EXPECT_EQ(describeDraggedRef({ItemIdentity{"space:1"}, true}), "space:1 spacesTile=true");
}

using namespace std::chrono_literals;

class CrossGroupExitBarTest : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        if (bar.controller) {
            tearDownProbeBar(bar.controller);
        }
        bar = {};
        ProbeKitSuite::TearDown();
    }

    DragFixtureBar bar;
};

TEST_F(CrossGroupExitBarTest, ASampleReadsTheBarsOwnViewsAtRestAndWhileAMemberIsDragged) {
    const auto x = makeDragProbeWindow("x", "X");
    const auto y = makeDragProbeWindow("y", "Y");
    const auto z = makeDragProbeWindow("z", "Z");
    const auto p = makeDragProbeWindow("p", "P");
    bar = settle(makeFixtureBar({x, y, z, p}, stage()));
    ASSERT_NE(bar.controller, nullptr);
    settle(writeGroupCreateDwellSetting(bar.controller, "0"));
    driving::makeUserGroup(*bar.controller, {x.identity, y.identity, z.identity});
    settle(driving::refresh(*bar.controller));
    const auto& records = inspection::userGroupRecords(*bar.controller);
    ASSERT_EQ(records.size(), 1u);
    const std::string group = records.front().identityToken;
    const std::vector<std::string> rest = {x.identity.token, y.identity.token, p.identity.token};

    const auto atRest = sampleCrossGroupExit(*bar.controller, z.identity.token, rest, "REST");
    // At rest the member is drawn in its group, every other window once, and no drag holds it.
    EXPECT_EQ(atRest.memberVisible, 1);
    EXPECT_EQ(atRest.duplicateIdentities, 0);
    EXPECT_TRUE(atRest.othersOnce) << ::testing::PrintToString(atRest.diagnostic);
    EXPECT_FALSE(atRest.dragHeld);
    EXPECT_EQ(atRest.diagnostic.front(), "--- REST ---");

    const auto groupFrame = draggedItemFrame(*bar.controller, group);
    ASSERT_TRUE(groupFrame);
    const auto span = probeBarSpan(*bar.controller, *groupFrame);
    const auto exitPoint =
        probeAxisPoint(span.mainEnd() + 6, span.crossMid, probeBarIsVertical(*bar.controller));
    auto drag =
        ProbeBarDrag::enterUnder(bar.controller, group, z.identity.token,
                                 probeViewCentre(*groupFrame, probeBarIsVertical(*bar.controller)));
    ASSERT_TRUE(drag);
    settle(probePause(executor, 150ms));
    for (int step = 0; step < 4; ++step) {
        drag->move(exitPoint);
        settle(probePause(executor, 150ms));
    }
    const auto dragged = sampleCrossGroupExit(*bar.controller, z.identity.token, rest, "EXIT");
    drag->exit();
    drag->end(exitPoint);
    EXPECT_EQ(dragged.memberVisible, 0) << ::testing::PrintToString(dragged.diagnostic);
    EXPECT_EQ(dragged.duplicateIdentities, 0);
    EXPECT_TRUE(dragged.othersOnce) << ::testing::PrintToString(dragged.diagnostic);
    EXPECT_TRUE(dragged.dragHeld);
    EXPECT_TRUE(crossGroupExitHolds({dragged}));
    EXPECT_FALSE(crossGroupExitHolds({atRest}));
}

} // namespace
} // namespace vorlane::probes
