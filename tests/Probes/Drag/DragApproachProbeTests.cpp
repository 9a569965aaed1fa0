// The drag approach probe: its paths start on the dragged item or past the target's far end and
// end on the target's centre, its outer hold lies half an item past the group, the draft's first
// group is read with the fixture prefix taken out, and on a fixture bar on virtual time an
// approach from the dragged item's side drafts it first and one across the far edge last, with
// nothing left behind between the two drags.
#include "Probes/Drag/DragApproachProbe.h"
#include "Probes/Kit/DragProbeFixture.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarReadings.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(DragApproachPathTest, FromTheDraggedSideItStartsOnTheDraggedItemAndPassesHalfway) {
    const ProbeBarSpan dragged{0, 40, 20};
    const ProbeBarSpan target{60, 40, 22};
    EXPECT_EQ(approachPath(dragged, target, true),
              (std::vector<AxisPoint>{{20, 20}, {50, 22}, {80, 22}}));
}

TEST(DragApproachPathTest, AcrossTheFarEdgeItStartsSixtyPastTheTargetAndPassesTwelvePast) {
    const ProbeBarSpan dragged{0, 40, 20};
    const ProbeBarSpan target{60, 40, 22};
    EXPECT_EQ(approachPath(dragged, target, false),
              (std::vector<AxisPoint>{{160, 22}, {112, 22}, {80, 22}}));
}

TEST(DragApproachPathTest, TheOuterHoldIsHalfAnItemPastTheGroupsFarEnd) {
    EXPECT_EQ(outerHoldPoint(ProbeBarSpan{100, 90, 18}, 36), (AxisPoint{208, 18}));
    EXPECT_EQ(outerHoldPoint(ProbeBarSpan{100, 90, 18}, 40), (AxisPoint{210, 18}));
}

DragDraft draftWith(std::vector<ItemIdentity> order,
                    std::map<std::string, std::vector<ItemIdentity>> groups) {
    return DragDraft::seed(order, groups, {}, {});
}

TEST(DragApproachDraftTest, TheFirstGroupIsReadWithEveryFixturePrefixTakenOut) {
    const auto draft =
        draftWith({ItemIdentity{"group:usergroup:one"}, ItemIdentity{"group:usergroup:two"}},
                  {{"group:usergroup:one",
                    {ItemIdentity{"probe.drag.b"}, ItemIdentity{"probe.drag.a.probe.drag.c"}}},
                   {"group:usergroup:two", {ItemIdentity{"probe.drag.x"}}}});
    EXPECT_EQ(firstDraftGroupNames(draft), (std::vector<std::string>{"b", "a.c"}));
    EXPECT_TRUE(firstDraftGroupNames(std::nullopt).empty());
    EXPECT_TRUE(firstDraftGroupNames(draftWith({ItemIdentity{"probe.drag.a"}}, {})).empty());
}

TEST(DragApproachDraftTest, AMemberIsHeldOnlyByTheGroupWithTheToken) {
    const ItemIdentity a{"probe.drag.a"};
    const auto draft = draftWith(
        {ItemIdentity{"group:usergroup:xy"}, ItemIdentity{"group:usergroup:other"}},
        {{"group:usergroup:xy", {ItemIdentity{"probe.drag.x"}, ItemIdentity{"probe.drag.y"}, a}},
         {"group:usergroup:other", {ItemIdentity{"probe.drag.z"}}}});
    EXPECT_TRUE(draftGroupHoldsMember(draft, "group:usergroup:xy", a));
    EXPECT_FALSE(draftGroupHoldsMember(draft, "group:usergroup:other", a));
    EXPECT_FALSE(draftGroupHoldsMember(draft, "group:usergroup:none", a));
    EXPECT_FALSE(draftGroupHoldsMember(std::nullopt, "group:usergroup:xy", a));
}

class DragApproachBarTest : public test_support::ProbeKitSuite {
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

TEST_F(DragApproachBarTest, TheSideOfTheApproachOrdersTheDraftedGroupAndNothingStaysBehind) {
    const auto a = makeDragProbeWindow("a", "A");
    const auto b = makeDragProbeWindow("b", "B");
    bar = settle(makeFixtureBar({a, b}, stage()));
    ASSERT_NE(bar.controller, nullptr);
    settle(writeGroupCreateDwellSetting(bar.controller, "0"));
    const auto forward =
        settle(driveApproachDrag(bar.controller, a.identity, b.identity, true, executor));
    EXPECT_EQ(forward, (std::vector<std::string>{"a", "b"}));
    const auto session = inspection::dragSession(*bar.controller);
    ASSERT_TRUE(session);
    // The drag ended without a drop: no draft, no anchor, no group stored.
    EXPECT_FALSE(session->draft);
    EXPECT_FALSE(session->itemDragAnchorIdentity);
    EXPECT_TRUE(inspection::userGroupRecords(*bar.controller).empty());
    const auto backward =
        settle(driveApproachDrag(bar.controller, a.identity, b.identity, false, executor));
    EXPECT_EQ(backward, (std::vector<std::string>{"b", "a"}));
}

TEST(DragApproachDraftTest, SamplesAreWrittenAsAListOfWords) {
    EXPECT_EQ(truthList({true, false, true}), "[true, false, true]");
    EXPECT_EQ(truthList({}), "[]");
}

TEST_F(DragApproachBarTest, AnItemWithoutASourceOrAViewDrivesNothing) {
    const auto a = makeDragProbeWindow("a", "A");
    bar = settle(makeFixtureBar({a}, stage()));
    ASSERT_NE(bar.controller, nullptr);
    const auto started = executor.now();
    EXPECT_TRUE(settle(driveApproachDrag(bar.controller, ItemIdentity{"probe.drag.none"},
                                         a.identity, true, executor))
                    .empty());
    EXPECT_TRUE(settle(driveApproachDrag(bar.controller, a.identity,
                                         ItemIdentity{"probe.drag.none"}, true, executor))
                    .empty());
    // Nothing was driven, so no pause was taken either.
    EXPECT_EQ(executor.now(), started);
    const auto session = inspection::dragSession(*bar.controller);
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->itemDragAnchorIdentity);
}

} // namespace
} // namespace vorlane::probes
